import QtQuick
import QtQuick.Controls
import Velmorin.UI

// A tooltip over its parent while the pointer rests there; the text is shown
// as plain text (engine texts reach some tooltips). No text, no tooltip. A
// press puts it away until the pointer leaves: it never covers what is being
// clicked or dragged.
ToolTip {
    id: tip

    property bool hovered: false
    property bool pressedSinceHover: false

    visible: hovered && !pressedSinceHover && !PointerPresses.down && text.length > 0
    onHoveredChanged: {
        if (!hovered)
            pressedSinceHover = false;
    }
    delay: 700
    padding: 7

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.88)
        font: Theme.font(true, false, false, 11, Theme.Regular)
        wrapMode: Text.Wrap
    }

    Connections {
        target: PointerPresses

        function onDownChanged() {
            if (PointerPresses.down && tip.hovered)
                tip.pressedSinceHover = true;
        }
    }

    background: OutlinedRect {
        color: "#15171E"
        opacity: 0.96
        radius: 6
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.25)
    }
}
