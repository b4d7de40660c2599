import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Feel card: GROOVE (straight to swung) and REACTIVITY (tight to loose),
// each a slider in hundredths.
SummonCard {
    id: card

    // The height of two rows of their words' height.
    readonly property real minimumHeight: 30 + 1 + 2 * padding + 14 + 2 * 30

    title: "FEEL"
    symbol: "hand.tap"
    section: "feel"
    padding: 12

    Column {
        id: rows

        width: parent.width
        height: parent.height
        spacing: 14

        Repeater {
            model: [{
                    "field": "swing",
                    "title": "GROOVE",
                    "left": "STRAIGHT",
                    "right": "SWUNG"
                }, {
                    "field": "loose",
                    "title": "REACTIVITY",
                    "left": "TIGHT",
                    "right": "LOOSE"
                }]

            Item {
                id: feelRow

                required property var modelData

                width: parent ? parent.width : 0
                height: parent ? (parent.height - 14) / 2 : 0

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 84
                    spacing: 2

                    Text {
                        text: feelRow.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.trackedFont(true, false, false, 10.5, Theme.Regular, 0.6)
                        color: Qt.rgba(1, 1, 1, 0.62)
                    }

                    Text {
                        objectName: "feelLeft_" + feelRow.modelData.field
                        text: feelRow.modelData.left
                        textFormat: Text.PlainText
                        font: Theme.trackedFont(true, false, false, 10.5, Theme.Regular, 0.6)
                        color: Qt.rgba(1, 1, 1, slider.value < 0.5 ? 0.75 : 0.38)
                    }
                }

                FeelSlider {
                    id: slider

                    objectName: "feelSlider_" + feelRow.modelData.field
                    x: 84 + 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, feelRow.width - 84 - 50 - 24)
                    height: 26
                    draft: card.draft // qmllint disable unqualified
                    field: feelRow.modelData.field
                }

                Text {
                    objectName: "feelRight_" + feelRow.modelData.field
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 50
                    horizontalAlignment: Text.AlignRight
                    text: feelRow.modelData.right
                    textFormat: Text.PlainText
                    font: Theme.trackedFont(true, false, false, 10.5, Theme.Regular, 0.6)
                    color: Qt.rgba(1, 1, 1, slider.value >= 0.5 ? 0.75 : 0.38)
                }
            }
        }
    }
}
