import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The cards in three columns of fixed shares of the width: genre and mood;
// key, tempo, length and energy arc; seed, palette and feel. The minimum
// heights hold even when the area is shorter than they need.
Item {
    id: area

    property QtObject client: null
    property QtObject summon: null

    readonly property real columnsWidth: width - 32

    Row {
        spacing: 16

        Column {
            objectName: "cardColumn1"
            width: area.columnsWidth * 0.31
            spacing: 12

            GenreCard {
                width: parent.width
                height: Math.max(area.height * 0.44, 196)
                client: area.client
                summon: area.summon
            }

            SummonCard {
                width: parent.width
                height: Math.max(40, area.height - Math.max(area.height * 0.44, 196) - 12)
                client: area.client
                summon: area.summon
                title: "MOOD"
                symbol: "face.smiling"
                section: "mood"
                padding: 10
            }
        }

        Column {
            objectName: "cardColumn2"
            width: area.columnsWidth * 0.37
            spacing: 10

            SummonCard {
                width: parent.width
                height: Math.max(area.height * 0.40, 160)
                client: area.client
                summon: area.summon
                title: "KEY"
                symbol: "music.note"
                section: "key"
                padding: 8
            }

            SummonCard {
                width: parent.width
                height: 94
                client: area.client
                summon: area.summon
                title: "TEMPO"
                symbol: "metronome"
                section: "tempo"
                padding: 7
            }

            SummonCard {
                width: parent.width
                height: 68
                client: area.client
                summon: area.summon
                title: "LENGTH"
                symbol: "ruler"
                section: "length"
                padding: 8
            }

            SummonCard {
                width: parent.width
                height: Math.max(40, area.height - Math.max(area.height * 0.40, 160) - 94 - 68 - 30)
                client: area.client
                summon: area.summon
                title: "ENERGY ARC"
                symbol: "waveform.path.ecg"
                section: "arc"
                padding: 8
            }
        }

        Column {
            objectName: "cardColumn3"
            width: area.columnsWidth * 0.32
            spacing: 12

            SeedCard {
                width: parent.width
                height: Math.max(area.height * 0.36, 176)
                client: area.client
                summon: area.summon
            }

            SummonCard {
                width: parent.width
                height: Math.max(area.height * 0.31, 150)
                client: area.client
                summon: area.summon
                title: "PALETTE"
                symbol: "paintpalette"
                section: "palette"
                padding: 12
            }

            SummonCard {
                width: parent.width
                height: Math.max(40, area.height - Math.max(area.height * 0.36, 176) - Math.max(area.height * 0.31, 150) - 24)
                client: area.client
                summon: area.summon
                title: "FEEL"
                symbol: "hand.tap"
                section: "feel"
                padding: 12
            }
        }
    }
}
