import QtQuick
import Velmorin
import Velmorin.UI

// A capsule badge that says a mock mode answers in place of the engine.
Rectangle {
    id: badge

    property alias text: label.text
    property color fill: Theme.aqua
    property string tooltip: ""

    implicitWidth: label.implicitWidth + 12
    implicitHeight: 15
    radius: height / 2
    color: Qt.rgba(fill.r, fill.g, fill.b, 0.85)

    Text {
        id: label

        anchors.centerIn: parent
        color: Qt.rgba(0, 0, 0, 0.8)
        font: Theme.trackedFont(true, false, false, 9.5, Theme.Bold, 0.8)
    }

    // Its help shows on the capsule, not on the corners around it.
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: badge.tooltip
    }
}
