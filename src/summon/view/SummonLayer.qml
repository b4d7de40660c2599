import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The layer that places the SUMMON panel: 18 points from the sides, 40 from
// the top, 12 from the bottom. It slides in from the top edge and fades in
// while it opens, and back out when it closes, whether or not the surface is
// in motion (it answers a person); the panel is built afresh each time it
// opens.
Item {
    id: slot

    property EngineClient client: null
    property SummonModel summon: null
    property bool shown: false
    // The vocal space feature and its chip for the palette card.
    property bool vocalSpacePresent: false
    property Component vocalSpaceChip: null

    // 0 closed, 1 open; the slide and the fade follow it.
    property real presence: shown ? 1 : 0

    visible: presence > 0

    Behavior on presence  {
        ResponseSpring {
            response: 0.42
            dampingFraction: 0.88
        }
    }

    Loader {
        id: panel

        objectName: "summonPanelLoader"
        x: 18
        y: 40 - (1 - slot.presence) * (slot.height * 0.35)
        width: slot.width - 36
        height: slot.height - 52
        opacity: slot.presence
        active: slot.shown || slot.presence > 0
        // Leaving, it takes neither keys nor the pointer: its field gives up
        // the keyboard as the slide out begins, so keys typed then act as on
        // the closed panel, and clicks pass to the dim beneath, which keeps
        // them until both have gone.
        enabled: slot.shown
        sourceComponent: SummonPanel {
            client: slot.client // qmllint disable unqualified
            summon: slot.summon // qmllint disable unqualified
            vocalSpacePresent: slot.vocalSpacePresent // qmllint disable unqualified
            vocalSpaceChip: slot.vocalSpaceChip // qmllint disable unqualified
        }
    }
}
