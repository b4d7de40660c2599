import QtQuick
import Velmorin.UI
import Velmorin.Summon

// A round 54-point button of the summon bar: a symbol on a dark glass disc.
// The disc is its hit area. A click acts only while enabled; the tooltip
// shows either way.
Item {
    id: button

    property string symbol: ""
    property string help: ""
    property bool available: true

    signal activated

    width: 54
    height: 54
    containmentMask: HitShape {
        shape: HitShape.Circle
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: width / 2
        deviation: 4
        offsetY: 4
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    RoundFace {
        anchors.fill: parent
    }

    Glyph {
        table: SummonGlyphs
        anchors.centerIn: parent
        width: 20
        height: 20
        name: button.symbol
        weight: 0.8
        color: Qt.rgba(1, 1, 1, !button.available ? 0.22 : (hover.hovered ? 0.95 : 0.7))
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (button.available)
                button.activated();
        }
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: button.help
    }
}
