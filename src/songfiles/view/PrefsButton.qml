import QtQuick
import Velmorin.UI
import Velmorin.SongFiles

// The small capsule button of the preferences window, 22 high: a glyph and a
// tracked caption in the tint; the strong look is filled with the tint.
Item {
    id: root

    property string title: ""
    property string symbol: ""
    property color tint: Theme.cyan
    property bool strong: false
    property string help: ""

    signal pressed

    implicitWidth: content.implicitWidth + 20
    implicitHeight: 22
    opacity: enabled ? 1 : 0.4
    // The capsule, and only the capsule, is the button.
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.strong ? 0.85 : (hover.hovered && root.enabled ? 0.16 : 0.08))
        outlineWidth: 1
        outlineColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.strong ? 0 : 0.35)
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 5

        Glyph {
            table: SongFileGlyphs
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            width: 10
            height: 10
            name: root.symbol
            color: root.strong ? Qt.rgba(0, 0, 0, 0.85) : root.tint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: root.strong ? Qt.rgba(0, 0, 0, 0.85) : root.tint
            font: Theme.trackedFont(false, false, false, 10, Theme.Semibold, 1.2)
        }
    }

    HoverHandler {
        id: hover

        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    ClickHandler {
        enabled: root.enabled
        onTapped: root.pressed()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: root.help
    }
}
