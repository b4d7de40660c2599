import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The SUMMON panel: title row, prompt row, the transcript strip's place, the
// cards and the summon bar, on the painted panel background; the intent menu
// lies over it while open. A click on the panel that no control takes closes
// the menu and never reaches the dim behind.
Item {
    id: panel

    property EngineClient client: null
    property SummonModel summon: null
    // The vocal space feature and its chip for the palette card.
    property bool vocalSpacePresent: false
    property Component vocalSpaceChip: null

    readonly property SummonConversation talk: summon ? summon.conversation : null

    objectName: "summonPanel"

    SoftGlow {
        hollow: true
        anchors.fill: background
        cornerRadius: 24
        deviation: 20
        offsetY: 18
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    PanelBackground {
        id: background

        objectName: "summonPanelBackground"
        anchors.fill: parent
    }

    MouseArea {
        objectName: "summonPanelArea"
        anchors.fill: parent
        onClicked: {
            if (panel.talk && panel.talk.menuOpen)
                panel.talk.menuOpen = false;
        }
    }

    Column {
        id: rows

        x: 20
        y: 12
        width: panel.width - 40
        height: panel.height - 28
        spacing: 11

        PanelTitle {
            objectName: "panelTitle"
            width: rows.width
            height: 26
            client: panel.client
            summon: panel.summon
        }

        PromptRow {
            width: rows.width
            height: 62
            summon: panel.summon
        }

        // The transcript strip's place.
        Item {
            objectName: "transcriptSlot"
            width: rows.width
            height: 38

            TranscriptStrip {
                anchors.fill: parent
                summon: panel.summon
            }
        }

        // The intent menu keeps what it covers to itself; every card control
        // beside it works and leaves it open.
        CardsArea {
            width: rows.width
            height: Math.max(0, rows.height - 26 - 62 - 38 - 64 - 4 * rows.spacing)
            client: panel.client
            summon: panel.summon
            vocalSpacePresent: panel.vocalSpacePresent
            vocalSpaceChip: panel.vocalSpaceChip
        }

        SummonBar {
            width: rows.width
            height: 64
            client: panel.client
            summon: panel.summon
        }
    }

    Loader {
        x: 30
        y: 100
        active: panel.talk !== null && panel.talk.menuOpen
        sourceComponent: IntentMenu {
            summon: panel.summon // qmllint disable unqualified
        }
    }
}
