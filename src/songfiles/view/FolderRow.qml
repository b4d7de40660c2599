import QtQuick
import Velmorin.UI

// A folder of the preferences window: title, the path with "~" for home and
// a note, then its buttons (given as children).
Item {
    id: root

    property string title: ""
    property string path: ""
    property string note: ""
    default property alias buttons: buttonRow.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, buttonRow.implicitHeight)

    Column {
        id: texts

        anchors.verticalCenter: parent.verticalCenter
        width: root.width - buttonRow.width - 10
        spacing: 3

        Text {
            text: root.title
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 12.5, Theme.Medium)
        }

        Text {
            objectName: "folderPath"
            width: parent.width
            text: root.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.8)
            font: Theme.font(true, false, false, 11, Theme.Regular)
        }

        Text {
            objectName: "folderNote"
            width: parent.width
            text: root.note
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.42)
            font: Theme.font(true, false, false, 10, Theme.Regular)
        }
    }

    Row {
        id: buttonRow

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
    }
}
