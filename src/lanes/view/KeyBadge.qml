import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// Whether a take's detected key suits the song: a dot in aqua or pink, the
// key and "in key" or "clashes"; in a lane too narrow for that, the dot and
// the key alone, and narrower still the dot alone (the tooltip says the rest).
// Its tooltip answers over the capsule only.
OutlinedRect {
    id: root

    property var row: ({})
    property bool compact: false
    // The width the lane leaves the badge.
    property real room: Infinity
    readonly property color tone: row.keyFits ? Theme.aqua : Theme.pink
    readonly property real framing: compact ? 14 : 18
    readonly property bool brief: fullMeasure.advanceWidth + 11 + framing > room
    readonly property bool dotOnly: briefMeasure.advanceWidth + 11 + framing > room

    width: line.width + framing
    height: compact ? 17 : 20
    radius: height / 2
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.9)
    outlineWidth: 0.8
    outlineColor: Qt.rgba(tone.r, tone.g, tone.b, 0.4)

    Row {
        id: line

        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: root.tone
        }

        Text {
            objectName: "keyBadgeText"
            visible: !root.dotOnly
            text: root.brief ? (root.row.keyName || "") : (root.row.keyText || "")
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, root.compact ? 9.5 : 10.5, Theme.Medium)
            color: Theme.whiteOpacity(0.78)
        }
    }

    TextMetrics {
        id: fullMeasure

        font: Theme.font(true, false, false, root.compact ? 9.5 : 10.5, Theme.Medium)
        text: root.row.keyText || ""
    }

    TextMetrics {
        id: briefMeasure

        font: fullMeasure.font
        text: root.row.keyName || ""
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: root.row.keyHelp || ""
    }
}
