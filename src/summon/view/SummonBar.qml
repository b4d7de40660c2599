import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The foot of the panel: back to the song (the draft is kept), the SUMMON
// button, and the seed's listen button.
Item {
    id: bar

    property EngineClient client: null
    property SummonModel summon: null

    readonly property SummonSeed seed: summon ? summon.seed : null
    // Closing the panel stops the seed; disabled while the panel slides out,
    // the button keeps what it showed as the panel began to go.
    property bool seedPlaying: enabled ? seed !== null && seed.playing : seedPlaying

    Row {
        anchors.fill: parent
        spacing: 24

        RoundButton {
            objectName: "summonBack"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "music.note"
            help: "Back to the song (Esc): the draft is kept"
            onActivated: {
                if (bar.summon)
                    bar.summon.closeSummon(false);
            }
        }

        SummonButton {
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - 2 * 54 - 2 * 24
            client: bar.client
            summon: bar.summon
        }

        RoundButton {
            objectName: "summonHearSeed"
            anchors.verticalCenter: parent.verticalCenter
            symbol: bar.seedPlaying ? "stop.fill" : "waveform"
            available: bar.summon !== null && bar.summon.draft.intent !== undefined && bar.summon.seedRequests.seedFileExists()
            help: "Hear the seed"
            onActivated: {
                if (bar.summon)
                    bar.summon.seedRequests.toggleSeedPlayback();
            }
        }
    }
}
