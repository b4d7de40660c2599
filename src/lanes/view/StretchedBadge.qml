import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// A lane played away from its own tempo. Its tooltip answers over the capsule
// only.
OutlinedRect {
    id: root

    property string help: ""
    property bool compact: false

    width: line.width + 10
    height: compact ? 13 : 15
    radius: height / 2
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.88)
    outlineWidth: 0.8
    outlineColor: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.55)

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.14)
    }

    Row {
        id: line

        anchors.centerIn: parent
        spacing: 3

        Glyph {
            table: LaneGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: root.compact ? 8 : 9
            height: width
            name: "arrow.left.and.right"
            weight: 1.4
            color: Theme.lavender
        }

        Text {
            text: "STRETCHED"
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, root.compact ? 7.5 : 8, Theme.Bold, 0.6)
            color: Theme.lavender
        }
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: root.help
    }
}
