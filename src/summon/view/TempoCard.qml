import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Tempo card: the big readout (drag up or down), the TAP pad and the
// fine wheel (drag sideways); half time in the header.
SummonCard {
    id: card

    readonly property real bpm: draft ? intent.bpm : 0
    readonly property bool halfTime: draft ? intent.halfTime : false

    title: "TEMPO"
    symbol: "metronome"
    section: "tempo"
    padding: 7
    accessory: Component {
        Row {
            id: halfTimeRow

            // The card's values, read once here (an inline component).
            readonly property real bpm: card.bpm // qmllint disable unqualified
            readonly property bool halfTime: card.halfTime // qmllint disable unqualified
            readonly property SummonDraft draft: card.draft // qmllint disable unqualified

            spacing: 8

            Text {
                objectName: "feelsLike"
                anchors.verticalCenter: parent.verticalCenter
                visible: halfTimeRow.halfTime
                text: CardTexts.halfTime(halfTimeRow.bpm)
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.85)
            }

            OutlinedRect {
                objectName: "halfTimeChip"
                anchors.verticalCenter: parent.verticalCenter
                width: halfText.implicitWidth + 14
                height: 17
                radius: height / 2
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }
                color: halfTimeRow.halfTime ? Theme.cyan : Qt.rgba(1, 1, 1, 0.05)
                outlineWidth: halfTimeRow.halfTime ? 0 : 1
                outlineColor: Qt.rgba(1, 1, 1, 0.14)

                Text {
                    id: halfText

                    anchors.centerIn: parent
                    text: "\u00bd-TIME"
                    textFormat: Text.PlainText
                    font: Theme.trackedFont(true, false, false, 9, halfTimeRow.halfTime ? Theme.Bold : Theme.Medium, 0.6)
                    color: halfTimeRow.halfTime ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, 0.45)
                }

                HoverHandler {
                    id: halfHover
                }

                ClickHandler {
                    onTapped: {
                        if (halfTimeRow.draft)
                            halfTimeRow.draft.toggleHalfTime();
                    }
                }

                ChromeToolTip {
                    hovered: halfHover.hovered
                    text: "Half-time: the felt tempo is halved, the BPM is kept"
                }
            }
        }
    }

    Row {
        width: parent.width
        height: parent.height
        spacing: 14

        OutlinedRect {
            id: readout

            width: 108
            height: parent.height
            radius: 9
            color: Qt.rgba(0, 0, 0, 0.38)
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, 0.08)

            Column {
                anchors.centerIn: parent
                spacing: -2

                Text {
                    objectName: "tempoText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: CardTexts.number(card.bpm)
                    textFormat: Text.PlainText
                    font: Theme.font(false, true, false, 34, Theme.Light)
                    color: Qt.rgba(1, 1, 1, 0.95)
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "BPM"
                    textFormat: Text.PlainText
                    font: Theme.trackedFont(false, false, false, 9.5, Theme.Medium, 1)
                    color: Qt.rgba(1, 1, 1, 0.45)
                }
            }

            TempoReadoutDrag {
                objectName: "tempoReadout"
                anchors.fill: parent
                draft: card.draft

                HoverHandler {
                    id: readoutHover
                }

                ChromeToolTip {
                    hovered: readoutHover.hovered
                    text: "Drag up or down"
                }
            }
        }

        Item {
            id: tap

            property bool lit: false

            objectName: "tapPad"
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 46

            SoftGlow {
                anchors.fill: parent
                cornerRadius: 9
                deviation: tap.lit ? 5 : 2.5
                offsetY: tap.lit ? 0 : 3
                color: tap.lit ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.8) : Qt.rgba(0, 0, 0, 0.6)
            }

            OutlinedRect {
                anchors.fill: parent
                radius: 9
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: tap.lit ? "#DDF9FF" : "#2A3A7A"
                    }

                    GradientStop {
                        position: 1
                        color: tap.lit ? "#7FA8D8" : "#182050"
                    }
                }
                outlineWidth: 1
                outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.55)
            }

            Text {
                anchors.centerIn: parent
                text: "TAP"
                textFormat: Text.PlainText
                font: Theme.trackedFont(false, false, false, 13, Theme.Medium, 1)
                color: tap.lit ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.85) : Theme.cyan
            }

            // Each tap flashes the pad for 0.11 s.
            Connections {
                target: card.draft

                function onTapCountChanged() {
                    tap.lit = true;
                    flash.restart();
                }
            }

            Timer {
                id: flash

                interval: 110
                onTriggered: tap.lit = false
            }

            HoverHandler {
                id: tapHover
            }

            ClickHandler {
                onTapped: {
                    if (card.draft)
                        card.draft.tapTempo();
                }
            }

            ChromeToolTip {
                hovered: tapHover.hovered
                text: "Tap the beat (four taps or more)"
            }
        }

        Item {
            width: Math.max(0, parent.width - readout.width - tap.width - 28)
            height: parent.height

            // The wheel's ticks, numbers and needle glow cyan.
            SourceGlow {
                objectName: "fineWheelGlow"
                anchors.fill: wheel
                source: wheel
                revision: card.bpm
                deviation: 2
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.6)
            }

            FineWheel {
                id: wheel

                objectName: "fineWheel"
                anchors.fill: parent
                draft: card.draft

                HoverHandler {
                    id: wheelHover
                }

                ChromeToolTip {
                    hovered: wheelHover.hovered
                    text: "Drag sideways: fine tempo"
                }
            }
        }
    }
}
