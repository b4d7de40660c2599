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

    readonly property string selected: draft ? draft.intent.genre : ""

    Column {
        width: parent.width
        spacing: 10

        Row {
            width: parent.width
            spacing: 10

            Repeater {
                model: SummonFormat.presetGenres()

                GenreChip {
                    required property var modelData

                    width: (parent.width - 10 * (SummonFormat.presetGenres().length - 1)) / SummonFormat.presetGenres().length
                    genre: modelData
                    big: true
                    selected: card.selected === modelData.id
                    onPicked: {
                        if (card.draft)
                            card.draft.pickGenre(modelData.id);
                    }
                }
            }
        }

        Repeater {
            model: SummonFormat.genreRows()

            Row {
                id: genreRow

                required property var modelData

                width: parent.width
                spacing: 8

                Repeater {
                    model: genreRow.modelData

                    GenreChip {
                        required property var modelData

                        width: (genreRow.width - 8 * (genreRow.modelData.length - 1)) / genreRow.modelData.length
                        genre: modelData
                        big: false
                        selected: card.selected === modelData.id
                        onPicked: {
                            if (card.draft)
                                card.draft.pickGenre(modelData.id);
                        }
                    }
                }
            }
        }
    }
}
