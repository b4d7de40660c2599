import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Key card: the circle of fifths between a flat and a sharp button, the
// major/minor switch in the header, and below the dial where the key came
// from when a reading chose it.
SummonCard {
    id: card

    readonly property bool minor: draft ? intent.minor : false
    readonly property var keyCaption: draft ? draft.keyCaption : undefined
    readonly property var keySource: draft ? draft.keySource : undefined

    // The smallest dial whose labels stay apart, with the words under it.
    readonly property real dialMinimum: 184
    readonly property real minimumHeight: 30 + 1 + 2 * padding + dialMinimum + (source.visible ? source.height + 4 : 0)

    title: "KEY"
    symbol: "music.note"
    section: "key"
    padding: 8
    accessory: Component {
        OutlinedRect {
            objectName: "modeSwitch"
            width: modes.width + 4
            height: modes.height + 4
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.35)
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, 0.1)

            Row {
                id: modes

                x: 2
                y: 2

                Repeater {
                    model: [false, true]

                    Rectangle {
                        id: segment

                        required property var modelData
                        readonly property bool chosen: card.minor === modelData // qmllint disable unqualified

                        objectName: modelData ? "modeMinor" : "modeMajor"
                        width: segmentText.implicitWidth + 16
                        height: 17
                        radius: height / 2
                        containmentMask: HitShape {
                            shape: HitShape.Capsule
                        }
                        color: chosen ? Theme.cyan : "transparent"

                        Text {
                            id: segmentText

                            anchors.centerIn: parent
                            text: segment.modelData ? "MINOR" : "MAJOR"
                            textFormat: Text.PlainText
                            font: Theme.trackedFont(true, false, false, 9, segment.chosen ? Theme.Bold : Theme.Medium, 0.6)
                            color: segment.chosen ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, 0.5)
                        }

                        ClickHandler {
                            onTapped: {
                                if (card.draft) // qmllint disable unqualified
                                    card.draft.setKeyMinor(segment.modelData);
                            }
                        }
                    }
                }
            }
        }
    }

    Column {
        width: parent.width
        height: parent.height
        spacing: 4

        Item {
            id: dialRow

            x: 10
            width: parent.width - 20
            height: parent.height - (source.visible ? source.height + 4 : 0)

            StepButton {
                objectName: "keyFlat"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                label: "\u266d"
                help: "One more flat (a fifth down)"
                onClicked: {
                    if (card.draft)
                        card.draft.stepKeyByFifth(-1);
                }
            }

            FifthsDial {
                id: dial

                objectName: "fifthsDial"
                anchors.centerIn: parent
                width: Math.max(0, Math.min(dialRow.height, dialRow.width - 2 * (36 + 6)))
                height: width
                draft: card.draft

                HoverHandler {
                    id: dialHover
                }

                ChromeToolTip {
                    hovered: dialHover.hovered
                    text: "Click a key (outer: major, inner: minor) \u00b7 drag round to turn \u00b7 click the middle for major/minor"
                }
            }

            StepButton {
                objectName: "keySharp"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: "\u266f"
                help: "One more sharp (a fifth up)"
                onClicked: {
                    if (card.draft)
                        card.draft.stepKeyByFifth(1);
                }
            }
        }

        Text {
            id: source

            objectName: "keySource"
            width: parent.width
            visible: card.keyCaption !== undefined && card.keyCaption !== null
            text: visible ? card.keyCaption : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            // Shrinks down to 0.75 of its size, then is cut.
            font: TextFit.shrunk(Theme.fontFor(text, true, false, true, 10.5, Theme.Regular), text, width, 0.75)
            color: CardTexts.keyFromGenre(card.keySource) ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.92) : Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.92)

            HoverHandler {
                id: sourceHover
            }

            ChromeToolTip {
                hovered: sourceHover.hovered
                text: CardTexts.keySourceTooltip(card.keySource)
            }
        }
    }
}
