import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Palette card: the six lanes the engine may add, each a pill that is
// lit or not; the header counts the lit ones. While the engine reports its
// vocal space, the vocal space chip (given by the window, from the lanes
// panel) sits in a row of its own.
SummonCard {
    id: card

    readonly property var palette: draft ? intent.palette : ({})
    // The vocal space feature and the chip that shows it; either may be
    // absent, and then the row is not there.
    property bool vocalSpacePresent: false
    property Component vocalSpaceChip: null
    readonly property bool vocalRow: vocalSpaceChip !== null && vocalSpacePresent

    title: "PALETTE"
    symbol: "paintpalette"
    section: "palette"
    padding: 12
    accessory: Component {
        Text {
            objectName: "paletteCount"
            text: CardTexts.paletteCount(card.palette) // qmllint disable unqualified
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 9.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.62)
        }
    }

    Column {
        id: grid

        // The chip keeps its own height (its padding whole); the lanes'
        // three rows share what is left.
        readonly property real chipHeight: card.vocalRow ? vocalRow.implicitHeight : 0
        readonly property real rowHeight: Math.max(0, (height - (card.vocalRow ? 30 + chipHeight : 20)) / 3)

        width: parent.width
        height: parent.height
        spacing: 10

        Repeater {
            model: 3

            Row {
                id: laneRow

                required property int index
                readonly property var lanes: CardTexts.paletteLanes()

                width: parent ? parent.width : 0
                height: grid.rowHeight // qmllint disable unqualified
                spacing: 18

                Repeater {
                    model: laneRow.lanes.slice(2 * laneRow.index, 2 * laneRow.index + 2)

                    PalettePill {
                        required property string modelData

                        width: parent ? (parent.width - 18) / 2 : 0
                        height: parent ? parent.height : 0
                        role: modelData
                        lit: CardTexts.laneLit(card.palette, modelData) // qmllint disable unqualified
                        onClicked: {
                            if (card.draft) // qmllint disable unqualified
                                card.draft.togglePaletteLane(modelData);
                        }
                    }
                }
            }
        }

        Loader {
            id: vocalRow

            objectName: "vocalSpaceRow"
            width: grid.width
            height: grid.chipHeight
            active: card.vocalRow
            visible: active
            sourceComponent: card.vocalSpaceChip
        }
    }
}
