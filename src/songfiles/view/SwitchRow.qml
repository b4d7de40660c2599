import QtQuick
import QtQuick.Controls
import Velmorin.UI

// A switch of the preferences window: title and detail (two lines at most),
// at least 28 pt of room (the row's spacing on both sides of a flexible space
// of at least 8), then the switch tinted cyan at the row's end.
Item {
    id: root

    property string title: ""
    property string detail: ""
    property bool checked: false

    signal toggled(bool on)

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

    Column {
        id: texts

        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(root.width - toggle.width - 28, 0)
        spacing: 3

        Text {
            text: root.title
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 12.5, Theme.Medium)
        }

        Text {
            objectName: "switchDetail"
            width: parent.width
            text: root.detail
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.42)
            font: Theme.font(true, false, false, 10, Theme.Regular)
        }
    }

    Switch {
        id: toggle

        objectName: "prefsSwitch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // As wide as its track: the label is hidden.
        padding: 0
        spacing: 0
        implicitWidth: indicator.implicitWidth
        implicitHeight: indicator.implicitHeight
        checked: root.checked
        onToggled: root.toggled(checked)

        indicator: OutlinedRect {
            implicitWidth: 36
            implicitHeight: 20
            x: toggle.leftPadding
            y: (toggle.height - height) / 2
            radius: 10
            color: toggle.checked ? Theme.cyan : Qt.rgba(1, 1, 1, 0.14)
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, toggle.checked ? 0 : 0.18)

            Rectangle {
                x: toggle.checked ? parent.width - width - 2 : 2
                y: 2
                width: 16
                height: 16
                radius: 8
                color: "white"

                Behavior on x  {
                    NumberAnimation {
                        duration: 120
                    }
                }
            }
        }

        contentItem: Item {
        }
    }
}
