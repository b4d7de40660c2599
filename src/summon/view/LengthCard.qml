import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Length card: the song's length in bars and its playing time at the
// draft's tempo, and the ruler (16 to 256 bars in steps of 8).
SummonCard {
    id: card

    readonly property real bars: draft ? intent.lengthBars : 0
    readonly property real bpm: draft ? intent.bpm : 0

    title: "LENGTH"
    symbol: "ruler"
    section: "length"
    padding: 8

    Row {
        width: parent.width
        height: parent.height
        spacing: 14

        Column {
            id: figures

            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 6
            width: 120
            spacing: 1

            Row {
                spacing: 5

                Text {
                    id: barsText

                    objectName: "lengthBars"
                    text: card.bars.toFixed(0)
                    textFormat: Text.PlainText
                    font: Theme.font(false, true, false, 22, Theme.Light)
                    color: Qt.rgba(1, 1, 1, 0.95)
                }

                Text {
                    anchors.baseline: barsText.baseline
                    text: "Bars"
                    textFormat: Text.PlainText
                    font: Theme.font(true, false, false, 15, Theme.Light)
                    color: Qt.rgba(1, 1, 1, 0.95)
                }
            }

            Text {
                objectName: "playingTime"
                text: CardTexts.playingTime(card.bars, card.bpm)
                textFormat: Text.PlainText
                font: Theme.font(true, true, false, 10, Theme.Regular)
                color: Qt.rgba(1, 1, 1, 0.42)
            }
        }

        LengthRuler {
            objectName: "lengthRuler"
            width: Math.max(0, parent.width - figures.width - 14)
            // Room below for the numbers under the marks.
            height: parent.height + 10
            offeredHeight: parent.height
            draft: card.draft

            HoverHandler {
                id: rulerHover
            }

            ChromeToolTip {
                hovered: rulerHover.hovered
                text: "Drag: the song\u2019s length in bars (steps of 8)"
            }
        }
    }
}
