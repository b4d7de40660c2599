import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The cards in three columns of fixed shares of the width: genre and mood;
// key, tempo, length and energy arc; seed, palette and feel. The minimum
// heights hold even when the area is shorter than they need, and the cards
// that take the rest of a column are never shorter than their content (the
// energy arc keeps a usable editor); columns taller than the area scroll
// inside it rather than run under the summon bar.
Item {
    id: area

    objectName: "cardsArea"

    property QtObject client: null
    property QtObject summon: null
    // The vocal space feature and its chip for the palette card (the window
    // gives both; without them the card has no vocal space row).
    property QtObject vocalSpace: null
    property Component vocalSpaceChip: null

    readonly property real columnsWidth: width - 32

    Flickable {
        id: scroller

        readonly property bool overflows: contentHeight > height + 0.5

        objectName: "cardsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.height
        interactive: overflows
        clip: overflows
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: columns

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

                MoodCard {
                    id: moodCard

                    width: parent.width
                    height: Math.max(moodCard.minimumHeight, area.height - Math.max(area.height * 0.44, 196) - 12)
                    client: area.client
                    summon: area.summon
                }
            }

            Column {
                objectName: "cardColumn2"
                width: area.columnsWidth * 0.37
                spacing: 10

                KeyCard {
                    width: parent.width
                    height: Math.max(area.height * 0.40, 160)
                    client: area.client
                    summon: area.summon
                }

                TempoCard {
                    width: parent.width
                    height: 94
                    client: area.client
                    summon: area.summon
                }

                LengthCard {
                    width: parent.width
                    height: 68
                    client: area.client
                    summon: area.summon
                }

                ArcCard {
                    id: arcCard

                    width: parent.width
                    height: Math.max(arcCard.minimumHeight, area.height - Math.max(area.height * 0.40, 160) - 94 - 68 - 30)
                    client: area.client
                    summon: area.summon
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

                PaletteCard {
                    width: parent.width
                    height: Math.max(area.height * 0.31, 150)
                    client: area.client
                    summon: area.summon
                    vocalSpace: area.vocalSpace
                    vocalSpaceChip: area.vocalSpaceChip
                }

                FeelCard {
                    id: feelCard

                    width: parent.width
                    height: Math.max(feelCard.minimumHeight, area.height - Math.max(area.height * 0.36, 176) - Math.max(area.height * 0.31, 150) - 24)
                    client: area.client
                    summon: area.summon
                }
            }
        }
    }
}
