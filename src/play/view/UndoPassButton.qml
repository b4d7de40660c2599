import QtQuick
import Velmorin.UI
import Velmorin.Play

// The small capsule that removes the last overdub pass; the capsule is its
// hit area.
Item {
    id: button

    signal clicked

    width: 22
    height: 18
    // The capsule, not its corners, takes the pointer.
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, hover.hovered ? 0.35 : 0.16)
        outlineWidth: 0.8
        outlineColor: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.5)
    }

    Glyph {
        table: PlayGlyphs
        anchors.centerIn: parent
        width: 10.5
        height: 10.5
        name: "delete.left"
        color: hover.hovered ? "white" : "#FF8ACB"
        weight: 1.25
    }

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }

    ClickHandler {
        onTapped: button.clicked()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: PlayTexts.undoPassTooltip()
    }
}
