import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Summon

// The cards in three columns of fixed shares of the width: genre and mood;
// key, tempo, length and energy arc; seed, palette and feel. The minimum
// heights hold even when the area is shorter than they need. Where the
// shares leave the cards that take the rest (mood, energy arc, feel) room
// for their controls, every column ends with the area, and the genre and key
// cards grow towards their content (every genre chip, a dial whose labels
// stay apart) only into what the rest can spare. Where they do not, no card
// is shorter than its content; the columns then run past the area and scroll
// inside it rather than under the summon bar, with a scroll bar beside them
// that says so.
Item {
    id: area

    objectName: "cardsArea"

    property EngineClient client: null
    property SummonModel summon: null
    // The vocal space feature and its chip for the palette card (the window
    // gives both; without them the card has no vocal space row).
    property bool vocalSpacePresent: false
    property Component vocalSpaceChip: null

    readonly property real columnsWidth: width - 32
    readonly property real genreHeight: SummonFormat.sharedCardHeight(Math.max(area.height * 0.44, 196), genreCard.minimumHeight, 12, moodCard.minimumHeight, area.height)
    readonly property real keyHeight: SummonFormat.sharedCardHeight(Math.max(area.height * 0.40, 160), keyCard.minimumHeight, 94 + 68 + 30, arcCard.minimumHeight, area.height)
    readonly property bool overflows: scroller.overflows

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

        // In the panel's margin right of the cards, only while they scroll.
        ScrollBar.vertical: ScrollBar {
            id: bar

            objectName: "cardsScrollBar"
            parent: area
            x: area.width + 6
            y: 0
            width: 8
            height: area.height
            visible: scroller.overflows
            policy: ScrollBar.AlwaysOn
            padding: 1

            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, bar.pressed ? 0.75 : 0.5)
            }

            background: Rectangle {
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.06)
            }
        }

        Row {
            id: columns

            spacing: 16

            Column {
                objectName: "cardColumn1"
                width: area.columnsWidth * 0.31
                spacing: 12

                GenreCard {
                    id: genreCard

                    width: parent.width
                    height: area.genreHeight
                    client: area.client
                    summon: area.summon
                }

                MoodCard {
                    id: moodCard

                    width: parent.width
                    height: Math.max(moodCard.minimumHeight, area.height - area.genreHeight - 12)
                    client: area.client
                    summon: area.summon
                }
            }

            Column {
                objectName: "cardColumn2"
                width: area.columnsWidth * 0.37
                spacing: 10

                KeyCard {
                    id: keyCard

                    width: parent.width
                    height: area.keyHeight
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
                    height: Math.max(arcCard.minimumHeight, area.height - area.keyHeight - 94 - 68 - 30)
                    client: area.client
                    summon: area.summon
                }
            }

            Column {
                objectName: "cardColumn3"
                width: area.columnsWidth * 0.32
                spacing: 12

                SeedCard {
                    id: seedCard

                    width: parent.width
                    height: Math.max(area.height * 0.36, 176) + seedCard.rowGrowth
                    client: area.client
                    summon: area.summon
                }

                PaletteCard {
                    width: parent.width
                    height: Math.max(area.height * 0.31, 150)
                    client: area.client
                    summon: area.summon
                    vocalSpacePresent: area.vocalSpacePresent
                    vocalSpaceChip: area.vocalSpaceChip
                }

                FeelCard {
                    id: feelCard

                    width: parent.width
                    height: Math.max(feelCard.minimumHeight, area.height - seedCard.height - Math.max(area.height * 0.31, 150) - 24)
                    client: area.client
                    summon: area.summon
                }
            }
        }
    }
}
