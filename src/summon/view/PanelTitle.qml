import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The panel's title row: SUMMON and its subtitle, the song's state with the
// bar readout while playing, the mock badge or the note about an older
// engine, the Esc hint and the close button (its disc is its hit area).
Item {
    id: title

    property EngineClient client: null
    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null
    readonly property bool fresh: talk !== null && talk.transportStopped
    readonly property string transport: client ? client.transport : ""
    readonly property bool playing: transport === "playing"
    readonly property int notice: talk ? SummonFormat.titleNotice(talk.mock, talk.supported) : SummonFormat.NoNotice
    // The room the flexible space leaves the two texts that give way, the
    // readout's section first (down to its bar and beat), then the status
    // line: the row less its padding, SUMMON and its subtitle, the spacing
    // on both sides of the space and everything else on the right.
    readonly property real textRoom: width - 12 - left.width - 2 * 14 - 6 - 6 - (playing ? 6 + 16 + 7 + 5 : 0) - (mockBadge.visible ? 14 + mockBadge.width : 0) - (oldEngine.visible ? 14 + oldEngine.width : 0) - 14 - escHint.width - 14 - closeButton.width
    readonly property var textWidths: TextFit.shares(textRoom, [playing ? readoutText.implicitWidth : 0, statusText.implicitWidth], [playing ? Math.min(readoutText.implicitWidth, readoutLeast.advanceWidth) : 0, 0])

    TextMetrics {
        id: readoutLeast

        // The bar and beat, the section cut to its ellipsis.
        text: readout.text.split(" \u00b7 ")[0] + " \u00b7 \u2026"
        font: readoutText.font
    }

    Row {
        id: left

        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "SUMMON"
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 15, Theme.Regular, 5)
            color: Qt.rgba(1, 1, 1, 0.88)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "the song\u2019s intent"
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 12, Theme.Light)
            color: Qt.rgba(1, 1, 1, 0.4)
        }
    }

    Row {
        id: right

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6

                SoftGlow {
                    anchors.fill: parent
                    cornerRadius: 3
                    deviation: 1.5
                    color: Qt.rgba(dot.color.r, dot.color.g, dot.color.b, 0.9)
                }

                Rectangle {
                    id: dot

                    objectName: "summonStatusDot"
                    anchors.fill: parent
                    radius: 3
                    color: title.fresh ? Theme.cyan : Theme.aqua
                }
            }

            Text {
                id: statusText

                objectName: "summonStatus"
                anchors.verticalCenter: parent.verticalCenter
                visible: width >= 1
                width: title.textWidths[1]
                elide: Text.ElideRight
                text: SummonFormat.titleStatus(title.fresh, title.transport)
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 11, Theme.Regular)
                color: Qt.rgba(1, 1, 1, 0.48)
            }

            Item {
                objectName: "summonReadout"
                anchors.verticalCenter: parent.verticalCenter
                visible: title.playing
                width: readoutRow.width + 16
                height: 18

                PlayingReadout {
                    id: readout

                    client: title.client
                    active: title.playing
                }

                OutlinedRect {
                    anchors.fill: parent
                    radius: 9
                    color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.1)
                    outlineWidth: 1
                    outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.35)
                }

                Row {
                    id: readoutRow

                    anchors.centerIn: parent
                    spacing: 5

                    Glyph {
                        table: SummonGlyphs
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        name: "play.fill"
                        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
                    }

                    Text {
                        id: readoutText

                        objectName: "summonReadoutText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: title.textWidths[0]
                        elide: Text.ElideRight
                        text: readout.text
                        textFormat: Text.PlainText
                        font: Theme.trackedFont(true, true, false, 10, Theme.Semibold, 0.5)
                        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
                    }
                }
            }
        }

        Item {
            id: mockBadge

            objectName: "summonMockBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: title.notice === SummonFormat.MockBadge
            width: mockText.implicitWidth + 12
            height: 15

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.9)
            }

            Text {
                id: mockText

                anchors.centerIn: parent
                text: "MOCK SUMMON"
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 9.5, Theme.Bold, 0.8)
                color: Qt.rgba(0, 0, 0, 0.8)
            }

            HoverHandler {
                id: mockHover
            }

            ChromeToolTip {
                hovered: mockHover.hovered
                text: "Summon is simulated in the app; nothing is sent to the sound engine."
            }
        }

        Text {
            id: oldEngine

            objectName: "summonOldEngine"
            anchors.verticalCenter: parent.verticalCenter
            visible: title.notice === SummonFormat.NeedsNewerEngine
            text: "needs a newer sound engine"
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
            color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.6)

            HoverHandler {
                id: oldHover
            }

            ChromeToolTip {
                hovered: oldHover.hovered
                text: "Summon reads your words in the app; on a fresh song it sets the key, tempo and length. This needs a newer sound engine. Please reinstall Velmorin."
            }
        }

        Item {
            id: escHint

            anchors.verticalCenter: parent.verticalCenter
            width: escText.implicitWidth + 14
            height: 18

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
            }

            Text {
                id: escText

                anchors.centerIn: parent
                text: "Esc"
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Medium)
                color: Qt.rgba(1, 1, 1, 0.45)
            }
        }

        Item {
            id: closeButton

            objectName: "summonClose"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            containmentMask: HitShape {
                shape: HitShape.Circle
            }

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Glyph {
                table: SummonGlyphs
                anchors.centerIn: parent
                width: 11
                height: 11
                name: "xmark"
                weight: 1.3
                color: Qt.rgba(1, 1, 1, 0.55)
            }

            ClickHandler {
                onTapped: {
                    if (title.summon)
                        title.summon.closeSummon(false);
                }
            }

            HoverHandler {
                id: closeHover
            }

            ChromeToolTip {
                hovered: closeHover.hovered
                text: "Close (Esc, Ctrl+K): the draft is kept"
            }
        }
    }
}
