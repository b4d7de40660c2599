import QtQuick
import QtQuick.Controls
import Velmorin.UI

// The word mark with the maker's line beside it on one baseline; the tagline
// is its tooltip.
Item {
    id: root

    property real size: 17

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row

        spacing: 5

        Wordmark {
            id: mark

            size: root.size
            weight: Theme.Light
            markOpacity: 0.9
        }

        Text {
            // On the word mark's baseline, raised by half a point.
            y: mark.baselineOffset - baselineOffset - 0.5
            text: "by ZelKoR"
            color: Qt.rgba(1, 1, 1, 0.38)
            font: Theme.trackedFont(true, false, false, root.size * 0.6, Theme.Medium, 0.6)
        }
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered
    ToolTip.delay: 700
    ToolTip.text: "Play the song instead of arranging it."
}
