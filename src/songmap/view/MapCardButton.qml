import QtQuick
import Velmorin.UI

// A capsule button of the map's branch card: filled in its tone, or an
// outline in it; brighter while hovered.
Item {
    id: root

    property string title
    property bool filled: false
    property color tone: Theme.cyan

    signal clicked

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 22

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.filled ? Qt.rgba(root.tone.r, root.tone.g, root.tone.b, area.containsMouse ? 1 : 0.88) : Qt.rgba(1, 1, 1, area.containsMouse ? 0.14 : 0.06)
        border.width: root.filled ? 0 : 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.45)
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font: Theme.trackedFont(true, false, false, 10, Theme.Bold, 0.6)
        color: root.filled ? Qt.rgba(0, 0, 0, 0.85) : root.tone
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
