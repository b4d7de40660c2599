import QtQuick
import Velmorin.UI
import Velmorin.Play

// One round key of the transport bar in its frame (52 × 50, or 56 × 50 for
// the play key), its face drawn by RoundKeyItem, dimmed to 0.55 when the
// face says so (it still takes clicks), with its tooltip.
Item {
    id: key

    property var face: ({})
    property EngineClient client: null
    property bool motion: true
    readonly property alias item: round
    readonly property bool hovered: round.hovered

    signal clicked

    width: face.big ? 56 : 52
    height: 50
    opacity: face.dimmed ? 0.55 : 1

    RoundKeyItem {
        id: round

        objectName: key.objectName + "Face"
        x: -bleed
        y: -bleed
        width: parent.width + 2 * bleed
        height: parent.height + 2 * bleed
        client: key.client
        motion: key.motion
        symbol: key.face.symbol || ""
        lit: !!key.face.lit
        litColor: key.face.litColor || Theme.cyan
        big: !!key.face.big
        onClicked: key.clicked()
    }

    ChromeToolTip {
        hovered: round.hovered
        text: key.face.help || ""
    }
}
