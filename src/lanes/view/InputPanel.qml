import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Lanes

// The input popover: the audio input, monitoring, the input latency, the
// latency trim for two devices, and the output device.
Item {
    id: root

    property EngineClient client: null
    property Recorder recorder: null
    property Devices devices: null
    property bool mockOn: false
    readonly property var input: devices ? devices.input : null
    readonly property var output: devices ? devices.output : null
    readonly property var rec: recorder ? recorder.rec : null
    readonly property bool hasInput: input !== null && input.input !== undefined && input.input !== null
    // The trim while dragging, in whole ms; null otherwise.
    property var draft: null
    // The most the window leaves it; its content scrolls when it needs more.
    property real maxHeight: Infinity
    readonly property real naturalHeight: column.implicitHeight + 32

    width: 300
    height: Math.min(naturalHeight, maxHeight)

    // The tinted glow and the drop shadow around the panel.
    SoftGlow {
        anchors.fill: parent
        deviation: 6.3
        cornerRadius: 16
        color: Qt.rgba(Theme.red.r, Theme.red.g, Theme.red.b, 0.12)
    }

    SoftGlow {
        anchors.fill: parent
        offsetY: 10
        deviation: 8.4
        cornerRadius: 16
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    // The body, the 1 pt rim inside its edge (a gradient over the body),
    // and the body again inside the rim.
    Rectangle {
        anchors.fill: parent
        radius: 16
        gradient: panelFill
    }

    Rectangle {
        anchors.fill: parent
        radius: 16

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.whiteOpacity(0.22)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.red.r, Theme.red.g, Theme.red.b, 0.25)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 16 - 1
        gradient: panelFill
    }

    Gradient {
        id: panelFill

        GradientStop {
            position: 0
            color: Qt.rgba(28 / 255, 31 / 255, 40 / 255, 1)
        }
        GradientStop {
            position: 1
            color: Qt.rgba(17 / 255, 19 / 255, 25 / 255, 1)
        }
    }

    // A click inside the panel stays in it.
    MouseArea {
        anchors.fill: parent
    }

    Flickable {
        id: scroller

        objectName: "inputScroll"
        x: 16
        y: 16
        width: root.width - 32
        height: Math.max(root.height - 32, 0)
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: contentHeight > height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        // It shows the scroll and takes no press or hover: the monitor
        // switch and the rows reach the column's trailing edge under it.
        ScrollIndicator.vertical: ScrollIndicator {
            visible: scroller.interactive
        }

        Column {
            id: column

            width: scroller.width
            spacing: 12

            // Header.
            Item {
                width: column.width
                height: 16

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Glyph {
                        table: LaneGlyphs
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        name: "mic.fill"
                        color: Theme.red
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "INPUT"
                        textFormat: Text.PlainText
                        font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
                        color: Theme.whiteOpacity(0.6)
                    }
                }

                LevelMeter {
                    objectName: "inputMeter"
                    visible: root.hasInput
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 90
                    height: 5
                    horizontal: true
                    client: root.client
                    recorder: root.recorder
                }
            }

            // Inputs.
            Column {
                width: column.width
                spacing: 2

                InputRow {
                    objectName: "inputNone"
                    width: column.width
                    text: "None"
                    selected: !root.hasInput
                    onActivated: root.devices.setAudioInputValue(null)
                }

                Text {
                    visible: root.input !== null && root.input.inputs.length === 0
                    leftPadding: 10
                    topPadding: 6
                    bottomPadding: 6
                    text: (root.client && root.client.engineHasRecording) || root.mockOn ? "no input devices found" : "listing inputs needs a newer sound engine"
                    textFormat: Text.PlainText
                    font: Theme.font(true, false, false, 11, Theme.Regular)
                    color: Theme.whiteOpacity(0.4)
                }

                // A row is known by its device's name. The marked lines read
                // ids outside the delegate, which Qt 6.4's lint flags.
                Repeater {
                    model: KeyedList {
                        values: root.input ? root.input.inputs : []
                    }

                    InputRow {
                        required property string modelData

                        objectName: "input-" + modelData
                        width: column.width // qmllint disable unqualified
                        text: modelData
                        selected: root.hasInput && root.input.input === modelData // qmllint disable unqualified
                        onActivated: root.devices.setAudioInputValue(modelData) // qmllint disable unqualified
                    }
                }
            }

            Rectangle {
                width: column.width
                height: 1
                color: Theme.whiteOpacity(0.08)
            }

            // Monitoring.
            Item {
                width: column.width
                height: Math.max(monitorText.height, 22)

                Column {
                    id: monitorText

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3

                    Text {
                        text: "MONITOR"
                        textFormat: Text.PlainText
                        font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
                        color: root.input && root.input.monitorOn ? Theme.teal : Theme.whiteOpacity(0.6)
                    }

                    Text {
                        objectName: "monitorStatus"
                        text: root.input ? LanesText.monitorStatus(root.hasInput, root.input.monitorOn, root.input.monitorLatencyMs) : ""
                        textFormat: Text.PlainText
                        font: Theme.font(true, true, false, 11, Theme.Regular)
                        color: Theme.whiteOpacity(root.input && root.input.monitorOn ? 0.8 : 0.45)
                    }
                }

                MonitorSwitch {
                    objectName: "monitorSwitch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    on: root.input !== null && root.input.monitorOn
                    enabled2: root.hasInput
                    onToggled: root.devices.setMonitor(!root.input.monitorOn)
                }
            }

            Text {
                readonly property string line: root.rec && root.input ? LanesText.latencyLine(root.rec.compensationMs, root.hasInput, root.input.inputLatencyMs) : ""

                visible: line.length > 0
                text: line
                textFormat: Text.PlainText
                font: Theme.font(true, true, false, 10, Theme.Regular)
                color: Theme.whiteOpacity(0.35)
            }

            // The trim for two devices.
            Item {
                objectName: "trimBox"
                visible: root.rec !== null && root.rec.twoClock
                width: column.width
                height: visible ? trimColumn.implicitHeight + 20 : 0

                OutlinedRect {
                    anchors.fill: parent
                    radius: 10
                    color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.07)
                    outlineWidth: 1
                    outlineColor: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.25)
                }

                Column {
                    id: trimColumn

                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 7

                    Row {
                        spacing: 7

                        Glyph {
                            table: LaneGlyphs
                            width: 12
                            height: 12
                            name: "exclamationmark.triangle.fill"
                            color: Theme.amber
                        }

                        Text {
                            width: trimColumn.width - 19
                            wrapMode: Text.WordWrap
                            text: "two devices · compensation estimated · trim it if your take lands early or late"
                            textFormat: Text.PlainText
                            font: Theme.font(true, false, false, 10.5, Theme.Regular)
                            color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.95)
                        }
                    }

                    Text {
                        visible: root.rec && root.rec.inDevice !== undefined && root.rec.inDevice !== null && root.rec.outDevice !== undefined && root.rec.outDevice !== null
                        width: trimColumn.width
                        text: visible ? "in: " + root.rec.inDevice + " · out: " + root.rec.outDevice : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Theme.font(true, false, false, 9.5, Theme.Regular)
                        color: Theme.whiteOpacity(0.4)
                    }

                    // The row's help covers TRIM, the slider and the value.
                    Row {
                        objectName: "trimRow"
                        spacing: 8

                        Text {
                            objectName: "trimLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "TRIM"
                            textFormat: Text.PlainText
                            font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
                            color: Theme.whiteOpacity(0.6)
                        }

                        // One request for a drag that changed the trim; a press
                        // that leaves it where it was sends nothing.
                        TrimSlider {
                            id: trim

                            // The trim when the press began.
                            property real startValue: 0

                            objectName: "trimSlider"
                            anchors.verticalCenter: parent.verticalCenter
                            width: trimColumn.width - 60 - 36
                            value: root.draft !== null ? root.draft : (root.rec && root.rec.trimMs !== undefined && root.rec.trimMs !== null ? root.rec.trimMs : 0)
                            onPressedChanged: {
                                if (pressed)
                                    startValue = Math.round(value);
                            }
                            onMoved: v => root.draft = Math.round(v)
                            onDragEnded: {
                                if (root.draft === null)
                                    return;
                                if (root.draft === startValue) {
                                    if (!draftReset.running)
                                        root.draft = null;
                                    return;
                                }
                                root.recorder.setLatencyTrim(root.draft);
                                draftReset.restart();
                            }
                            // A drag taken away sends nothing: the trim shows
                            // what it showed before the press.
                            onDragCanceled: root.draft = draftReset.running ? startValue : null
                        }

                        Text {
                            objectName: "trimValue"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 52
                            horizontalAlignment: Text.AlignRight
                            text: LanesText.trimValueText(trim.value)
                            textFormat: Text.PlainText
                            font: Theme.font(true, true, false, 11, Theme.Regular)
                            color: Theme.whiteOpacity(0.85)
                        }

                        HoverHandler {
                            id: trimHover
                        }

                        ChromeToolTip {
                            hovered: trimHover.hovered && !trim.pressed
                            text: "Moves future takes: + earlier (more compensation), − later. Kept for this pair of devices."
                        }
                    }

                    Item {
                        width: trimColumn.width
                        height: 12

                        Text {
                            x: 40
                            text: "− take later"
                            textFormat: Text.PlainText
                            font: Theme.font(true, false, false, 9, Theme.Regular)
                            color: Theme.whiteOpacity(0.3)
                        }

                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 60
                            text: "take earlier +"
                            textFormat: Text.PlainText
                            font: Theme.font(true, false, false, 9, Theme.Regular)
                            color: Theme.whiteOpacity(0.3)
                        }
                    }

                    // One line, shrinking to 80 % when it needs to (never
                    // below), then cut at its end.
                    Text {
                        objectName: "compensationLine"
                        visible: root.rec && root.rec.compMs !== undefined && root.rec.compMs !== null
                        width: trimColumn.width
                        text: visible ? LanesText.compensationLine(root.rec.compMs) : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: TextFit.shrunk(Theme.font(true, true, false, 9, Theme.Regular), text, width, 0.8)
                        color: Theme.whiteOpacity(0.35)
                    }
                }

                Timer {
                    id: draftReset

                    interval: 600
                    onTriggered: root.draft = null
                }
            }

            Text {
                width: column.width
                wrapMode: Text.WordWrap
                text: "Headphones when monitoring: on speakers a mic will feed back."
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Theme.whiteOpacity(0.3)
            }

            // The output device.
            Column {
                visible: root.output !== null && root.output.supported
                width: column.width
                spacing: 8

                Rectangle {
                    width: column.width
                    height: 1
                    color: Theme.whiteOpacity(0.08)
                }

                Item {
                    width: column.width
                    height: 14

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Glyph {
                            table: LaneGlyphs
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12
                            height: 12
                            name: "speaker.wave.2.fill"
                            color: Theme.teal
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "OUTPUT"
                            textFormat: Text.PlainText
                            font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
                            color: Theme.whiteOpacity(0.6)
                        }
                    }

                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, column.width - 90)
                        elide: Text.ElideRight
                        text: root.output && root.output.device !== undefined && root.output.device !== null ? root.output.device : "none"
                        textFormat: Text.PlainText
                        font: Theme.font(true, false, false, 10.5, Theme.Regular)
                        color: Theme.whiteOpacity(0.45)
                    }
                }

                Column {
                    width: column.width
                    spacing: 2

                    InputRow {
                        width: column.width
                        readonly property bool known: root.output && root.output.systemDefault !== undefined && root.output.systemDefault !== null
                        text: "Follow system default" + (known ? " · " + root.output.systemDefault : "")
                        selected: root.output && (root.output.pinned === undefined || root.output.pinned === null)
                        onActivated: root.devices.setOutputPinValue(null)
                    }

                    // A row is known by its device's name. The marked lines
                    // read ids outside the delegate, which Qt 6.4's lint flags.
                    Repeater {
                        model: KeyedList {
                            values: root.output ? root.output.devices : []
                        }

                        InputRow {
                            required property string modelData

                            objectName: "output-" + modelData
                            width: column.width // qmllint disable unqualified
                            text: modelData
                            selected: root.output.pinned === modelData // qmllint disable unqualified
                            onActivated: root.devices.setOutputPinValue(modelData) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
