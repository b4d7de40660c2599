import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The strip under the prompt row: the listening dot and the level wave, then
// the live transcript, the last reading with its words marked, a speech note
// or the hint; the reading's note and the words it ignored at the right.
Item {
    id: strip

    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null
    readonly property SpeechInput speech: summon ? summon.speech : null
    // The panel is disabled while it slides out (closing it stops
    // listening): the strip keeps what it showed as the panel began to go.
    property bool listening: enabled ? talk !== null && talk.listening : listening
    readonly property var parseNote: talk ? talk.parseNote : undefined
    property real clock: 0
    property var liveLevels: []

    objectName: "transcriptStrip"

    OutlinedRect {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.28)
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.07)
    }

    // 30 frames a second while listening, still otherwise.
    Timer {
        interval: 33
        repeat: true
        running: strip.listening
        triggeredOnStart: true
        onTriggered: {
            strip.clock = Date.now() / 1000;
            if (strip.speech)
                strip.liveLevels = strip.speech.recentLevels(90);
        }
    }

    Row {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Item {
                id: dot

                readonly property real p: strip.listening ? Math.sin(5 * strip.clock) * 0.5 + 0.5 : 0.35

                objectName: "listeningDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26

                OutlinedRect {
                    anchors.fill: parent
                    radius: 13
                    color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.18)
                    outlineWidth: 1.5
                    outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, dot.p * 0.4 + 0.5)
                }

                SoftGlow {
                    anchors.centerIn: parent
                    width: 9
                    height: 9
                    cornerRadius: 4.5
                    deviation: 3
                    color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, Math.min(1, dot.p * 0.9 + 0.2))
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 9
                    height: 9
                    radius: 4.5
                    color: Theme.aqua
                }
            }

            StripWave {
                id: wave

                objectName: "stripWave"
                anchors.verticalCenter: parent.verticalCenter
                width: 170
                height: 28
                live: strip.listening
                values: strip.listening ? strip.liveLevels : (strip.talk ? strip.talk.spokenPeaks : [])
            }
        }

        TranscriptLine {
            id: line

            objectName: "transcriptLine"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 26 - 10 - 170 - row.spacing * (1 + (noteText.visible ? 1 : 0) + (ignoredText.visible ? 1 : 0)) - (noteText.visible ? noteText.width : 0) - (ignoredText.visible ? ignoredText.width : 0)
            height: parent.height
            conversation: strip.talk
        }

        Text {
            id: noteText

            objectName: "parseNoteText"
            anchors.verticalCenter: parent.verticalCenter
            visible: strip.parseNote !== undefined && strip.parseNote !== null
            width: Math.min(implicitWidth, row.width * 0.25)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: visible ? strip.parseNote : ""
            font: Theme.font(true, false, false, 10, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.38)
        }

        Text {
            id: ignoredText

            objectName: "ignoredText"
            anchors.verticalCenter: parent.verticalCenter
            visible: line.ignoredText.length > 0
            width: Math.min(implicitWidth, row.width * 0.3)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: line.ignoredText
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.42)

            HoverHandler {
                id: ignoredHover
            }

            ChromeToolTip {
                hovered: ignoredHover.hovered
                text: "Words Summon did not understand: it says so rather than guess"
            }
        }
    }
}
