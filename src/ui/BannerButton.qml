import QtQuick
import Velmorin.UI

// A capsule button of the listening-back banner and the map's branch card:
// filled in its colour, or quiet with an outline; brighter under the pointer.
// The capsule is its hit area.
Item {
    id: button

    property string title
    property bool filled: false
    property color color: Theme.aqua
    property string help
    readonly property bool hovered: mouse.containsMouse

    signal clicked

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(button.color.r, button.color.g, button.color.b, button.color.a * (button.filled ? (button.hovered ? 1 : 0.9) : (button.hovered ? 0.22 : 0.1)))
        outlineWidth: 1
        outlineColor: Qt.rgba(button.color.r, button.color.g, button.color.b, button.color.a * (button.filled ? 0 : 0.55))
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: button.title
        textFormat: Text.PlainText
        font: Theme.trackedFont(true, false, false, 10.5, Theme.Semibold, 0.8)
        color: button.filled ? Qt.rgba(0, 0, 0, 0.85) : (button.hovered ? "white" : button.color)
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: button.clicked()
    }

    ChromeToolTip {
        hovered: mouse.containsMouse
        text: button.help
    }
}
