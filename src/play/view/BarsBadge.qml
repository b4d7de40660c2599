import QtQuick
import Velmorin.UI
import Velmorin.Play

// A lane loop's length in bars, in a tiny capsule.
Item {
    id: badge

    property int bars: 0
    property bool compact: false

    implicitWidth: label.implicitWidth + 10
    implicitHeight: compact ? 13 : 15
    width: implicitWidth
    height: implicitHeight
    // The capsule, not its corners, shows the tooltip.
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.85)
        outlineWidth: 0.8
        outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.35)
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: String(badge.bars)
        color: Qt.rgba(1, 1, 1, 0.78)
        font: Theme.font(false, true, false, badge.compact ? 8 : 8.5, Theme.Bold)
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: PlayTexts.barsBadgeTooltip(badge.bars)
    }
}
