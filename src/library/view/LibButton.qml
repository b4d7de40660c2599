import QtQuick
import Velmorin.UI
import Velmorin.Library

// The capsule button of the Library, 22 high: an optional glyph and a tracked
// title. Strong buttons are filled with the tint and glow; the others are
// outlined and light up under the pointer. A disabled button ignores taps and
// does not react to the pointer, but still shows its tooltip. The capsule is
// its hit area: taps, hover, tooltip and cursor.
Item {
    id: root

    property string title: ""
    property string symbol: ""
    property color tint: Theme.cyan
    property bool strong: false
    property string help: ""
    // Whether a tap acts (the item itself stays enabled, so that a button
    // that cannot act still shows its tooltip).
    property bool usable: true
    readonly property bool hover: hoverHandler.hovered

    signal action

    function tinted(opacity) {
        return Qt.rgba(tint.r, tint.g, tint.b, opacity);
    }

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    SoftGlow {
        hollow: true
        anchors.fill: parent
        visible: root.strong
        cornerRadius: height / 2
        deviation: 2.1
        color: root.tinted(root.hover && root.usable ? 0.5 : 0.3)
    }

    OutlinedRect {
        objectName: "libButtonFill"
        anchors.fill: parent
        radius: height / 2
        color: root.strong ? root.tinted(root.hover && root.usable ? 1 : 0.88) : root.tinted(root.usable && root.hover ? 0.12 : 0.05)
        outlineWidth: root.strong ? 0 : 1
        outlineColor: root.tinted(root.usable && root.hover ? 0.55 : 0.25)
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 5

        Glyph {
            table: LibraryGlyphs
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            width: 10
            height: 10
            name: root.symbol
            weight: 1.3
            color: title.color
        }

        Text {
            id: title

            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: root.strong ? Qt.rgba(0, 0, 0, 0.85) : root.tinted(!root.usable ? 0.3 : root.hover ? 1 : 0.82)
            font: Theme.trackedFont(true, false, false, 10.5, root.strong ? Theme.Semibold : Theme.Medium, 0.6)
        }
    }

    HoverHandler {
        id: hoverHandler

        cursorShape: root.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    ClickHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            if (root.usable)
                root.action();
        }
    }

    ChromeToolTip {
        hovered: hoverHandler.hovered
        text: root.help
    }
}
