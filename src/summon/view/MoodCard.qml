import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Mood card: the pad (drag: up is brighter, right is more intense) and
// the words for the draft's mood; the header shows both numbers.
SummonCard {
    id: card

    readonly property real bright: draft ? intent.bright : 0
    readonly property real intense: draft ? intent.intense : 0

    // The height of the words row under a pad of no height.
    readonly property real minimumHeight: 30 + 1 + 2 * padding + 8 + 28

    title: "MOOD"
    symbol: "face.smiling"
    section: "mood"
    padding: 10
    accessory: Component {
        Text {
            objectName: "moodReadout"
            text: CardTexts.moodReadout(card.bright, card.intense) // qmllint disable unqualified
            textFormat: Text.PlainText
            font: Theme.font(true, true, false, 9.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.62)
        }
    }

    Column {
        width: parent.width
        height: parent.height
        spacing: 8

        MoodPad {
            id: pad

            objectName: "moodPad"
            width: parent.width
            height: Math.max(0, parent.height - 8 - words.height)
            draft: card.draft

            HoverHandler {
                id: padHover
            }

            ChromeToolTip {
                hovered: padHover.hovered
                text: "Drag: up is brighter, right is more intense"
            }
        }

        OutlinedRect {
            id: words

            width: parent.width
            height: 28
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.3)
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, 0.06)

            Text {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "CURRENT"
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 10.5, Theme.Regular, 0.8)
                color: Qt.rgba(1, 1, 1, 0.42)
            }

            Text {
                objectName: "moodWords"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: CardTexts.moodWords(card.bright, card.intense)
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 13, Theme.Regular)
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.95)
            }
        }
    }
}
