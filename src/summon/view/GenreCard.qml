import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Genre card: the two preset genres as large chips, the others as small
// chips on three rows. The draft's genre is lit; a chip chooses its genre.
SummonCard {
    id: card

    title: "GENRE"
    symbol: "square.grid.2x2"
    section: "genre"
    padding: 12
    clipsBody: true

    readonly property string selected: draft ? intent.genre : ""
    // Tall enough for every row of chips: the presets' 42, three rows of 36,
    // 10 between them.
    readonly property real minimumHeight: 30 + 1 + 2 * padding + 42 + 3 * 36 + 3 * 10

    // A row's chips share its width by their titles' widths.
    component ChipRow: Row {
        id: chipRow

        property var naturals: []
        readonly property var widths: SummonFormat.chipWidths(naturals, width, spacing)

        function measure(chips) {
            const out = [];
            for (let i = 0; i < chips.count; ++i) {
                const chip = chips.itemAt(i);
                out.push(chip ? chip.naturalWidth : 0);
            }
            naturals = out;
        }
    }

    Column {
        width: parent.width
        spacing: 10

        ChipRow {
            id: presetRow

            width: parent.width
            spacing: 10

            Repeater {
                id: presetChips

                model: SummonFormat.presetGenres()
                onItemAdded: presetRow.measure(presetChips)

                GenreChip {
                    required property var modelData
                    required property int index

                    width: presetRow.widths[index] || 0 // qmllint disable unqualified
                    onNaturalWidthChanged: presetRow.measure(presetChips) // qmllint disable unqualified
                    genre: modelData
                    big: true
                    selected: card.selected === modelData.id // qmllint disable unqualified
                    onPicked: {
                        if (card.draft) // qmllint disable unqualified
                            card.draft.pickGenre(modelData.id);
                    }
                }
            }
        }

        Repeater {
            model: SummonFormat.genreRows()

            ChipRow {
                id: genreRow

                required property var modelData

                width: parent.width
                spacing: 8

                Repeater {
                    id: rowChips

                    model: genreRow.modelData
                    onItemAdded: genreRow.measure(rowChips)

                    GenreChip {
                        required property var modelData
                        required property int index

                        width: genreRow.widths[index] || 0 // qmllint disable unqualified
                        onNaturalWidthChanged: genreRow.measure(rowChips) // qmllint disable unqualified
                        genre: modelData
                        big: false
                        selected: card.selected === modelData.id // qmllint disable unqualified
                        onPicked: {
                            if (card.draft) // qmllint disable unqualified
                                card.draft.pickGenre(modelData.id);
                        }
                    }
                }
            }
        }
    }
}
