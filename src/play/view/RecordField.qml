import QtQuick
import Velmorin.UI
import Velmorin.Play

// The text column beside REC: the count-in while counting, the elapsed bars
// of a take while recording, otherwise a header line (the overdub waiting
// with its undo-pass button, the pulsing armed header, or the status line)
// over the bar and beat readout.
Column {
    id: field

    property EngineClient client: null
    property bool motion: true
    // The recorder's state, as the column is handed it.
    property string recState: "idle"
    property var countin: undefined
    property int passes: 0
    property string target: "YOU"
    property bool overdub: false
    // Recording (its live take) and, without it, the take's times and tempo
    // while recording.
    property Recording recorder: null
    property var startedAt: undefined
    property var stoppedAt: undefined
    property real bpm: 120
    // The song and transport.
    property string transport: "stopped"
    property var loop: undefined
    property bool looping: false
    property bool songComplete: false
    property int endBar: 0
    property bool reviewing: false
    property bool held: false

    readonly property var view: PlayTexts.recordField({
            "recState": recState,
            "transport": transport,
            "loop": loop,
            "songComplete": songComplete,
            "target": target,
            "overdub": overdub,
            "passes": passes,
            "reviewing": reviewing,
            "held": held
        })
    readonly property font headerFont: Theme.trackedFont(true, false, false, 10.5, Theme.Semibold, 0.6)
    readonly property color lightPink: "#FF8ACB"

    signal undoPass

    spacing: 4

    // Counting in.
    Text {
        objectName: "fieldHeader"
        visible: field.view.kind !== "recording" && field.view.header.length > 0 && !field.view.armed
        width: field.width
        text: field.view.header
        textFormat: Text.PlainText
        color: field.view.overdubPending ? field.lightPink : Theme.pink
        font: TextFit.shrunk(field.headerFont, text, width, 8 / 10.5)
        elide: Text.ElideRight
    }

    // The count-in's row, with 8 pt above and below; the flash's glow
    // reaches far past it and fades out inside the readout's own margin.
    Item {
        visible: field.view.kind === "counting"
        width: countIn.implicitWidth - 2 * countIn.bleed
        height: countIn.implicitHeight - 2 * countIn.bleed + 16

        TakeReadoutItem {
            id: countIn

            objectName: "countIn"
            x: -bleed
            y: 8 - bleed
            width: implicitWidth
            height: implicitHeight
            face: TakeReadoutItem.CountIn
            client: field.client
            motion: field.motion
            server: field.countin
        }
    }

    // Recording or finishing: the glowing dot and the header, which fills
    // the rest of the line.
    Row {
        visible: field.view.kind === "recording"
        width: field.width
        spacing: 5

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6

            SoftGlow {
                objectName: "takeDotGlow"
                anchors.fill: parent
                deviation: 1.05
                cornerRadius: 3
                color: Theme.pink
            }

            Rectangle {
                objectName: "takeDot"
                anchors.fill: parent
                radius: 3
                color: Theme.pink
            }
        }

        Text {
            objectName: "takeHeader"
            width: Math.max(field.width - 6 - 5, 0)
            text: field.view.header
            textFormat: Text.PlainText
            color: Theme.pink
            font: TextFit.shrunk(field.headerFont, text, width, 8 / 10.5)
            elide: Text.ElideRight
        }
    }

    Text {
        objectName: "passHeader"
        visible: field.view.kind === "recording" && field.view.pass.length > 0
        width: field.width
        text: field.view.pass
        textFormat: Text.PlainText
        color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.75)
        font: TextFit.shrunk(field.headerFont, text, width, 8 / 10.5)
        elide: Text.ElideRight
    }

    TakeReadoutItem {
        objectName: "elapsedBars"
        visible: field.view.kind === "recording"
        x: -bleed
        width: implicitWidth
        height: implicitHeight
        face: TakeReadoutItem.Elapsed
        client: field.client
        motion: field.motion
        recorder: field.recorder
        startedAt: field.startedAt
        stoppedAt: field.stoppedAt
        bpm: field.bpm
        loopBars: field.looping ? field.loop : undefined
        finishing: field.recState === "finishing"
    }

    // Otherwise: the overdub waiting with its undo-pass button …
    Row {
        visible: field.view.kind === "status" && field.view.overdubPending
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: field.view.pass
            color: Qt.rgba(1, 0x8A / 255, 0xCB / 255, 0.8)
            font: field.headerFont
        }

        UndoPassButton {
            objectName: "undoPass"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: field.undoPass()
        }
    }

    // … or the armed header …
    TakeReadoutItem {
        objectName: "armedHeader"
        visible: field.view.kind === "status" && field.view.armed
        x: -bleed
        // The field's width: the header shrinks, then is cut, inside it.
        width: Math.min(implicitWidth, field.width + 2 * bleed)
        height: implicitHeight
        face: TakeReadoutItem.Armed
        client: field.client
        motion: field.motion
        text: field.view.header
    }

    // … or the status line.
    Row {
        objectName: "statusLine"
        visible: field.view.kind === "status" && !field.view.overdubPending && !field.view.armed
        spacing: 6

        // The marked lines read ids outside the delegate, which Qt 6.4's lint flags.
        // An item is known by what it tells, so that LOOP 2 becoming
        // LOOP 4 changes its text in place.
        Repeater {
            model: KeyedList {
                keyField: "key"
                values: field.view.items
            }

            Text {
                required property var modelData

                text: modelData.text
                color: modelData.color
                font: field.headerFont // qmllint disable unqualified
            }
        }
    }

    BarBeatReadoutItem {
        objectName: "barBeat"
        visible: field.view.kind === "status"
        x: -bleed
        width: implicitWidth
        height: implicitHeight
        client: field.client
        motion: field.motion
        running: field.transport === "playing"
        paused: field.transport === "paused"
        endBar: field.songComplete ? field.endBar : undefined
    }
}
