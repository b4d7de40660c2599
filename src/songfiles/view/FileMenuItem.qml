import QtQuick
import QtQuick.Controls

// A menu item that shows its shortcut at its right edge. The shortcut itself
// is the window's (see SongFileCommands); the item only names it.
MenuItem {
    id: item

    property string shortcutText: ""

    contentItem: Item {
        implicitWidth: label.implicitWidth + (keys.text !== "" ? 28 + keys.implicitWidth : 0)
        implicitHeight: Math.max(label.implicitHeight, keys.implicitHeight)

        Text {
            id: label

            objectName: "menuItemText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.palette.windowText
            opacity: item.enabled ? 1 : 0.4
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            width: Math.min(implicitWidth, parent.width - (keys.text !== "" ? 28 + keys.implicitWidth : 0))
        }

        Text {
            id: keys

            objectName: "menuItemShortcut"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.shortcutText
            font: item.font
            color: item.palette.windowText
            opacity: item.enabled ? 0.55 : 0.3
        }
    }
}
