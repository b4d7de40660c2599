import QtQuick
import QtQuick.Layouts
import Velmorin.UI
import Velmorin.Play

// The transport bar beside the lanes, a 370 pt glass panel: the five
// transport keys; EXPORT with the ATMOS pill; and the loop control, CLEAR,
// the record column and the record field. Every change is an operation of
// the client's features; the next snapshot redraws the bar.
Item {
    id: bar

    property EngineClient client: null
    // The engine link, listening back, ATMOS and, once installed, recording
    // (the lanes' recorder).
    property ClientLink link: null
    property ListeningBack review: null
    property Atmos atmos: null
    property Recording recorder: null
    // The engine sends vocal space, and the lanes' VOCAL SPACE chip, shown
    // above the record field meanwhile.
    property bool vocalSpacePresent: false
    property Component vocalSpaceChip: null
    property bool motion: true
    // The export menu is open (the window's state); EXPORT asks to toggle it.
    property bool exportMenuOpen: false
    // The EXPORT button's frame: the export menu is placed from it.
    readonly property Item exportAnchor: exportButton

    signal exportMenuToggled

    readonly property bool reviewActive: review !== null && review.review.active
    readonly property string recState: recorder !== null ? recorder.recState : "idle"
    readonly property string recTarget: recorder !== null ? PlayTexts.laneLabel(recorder.recTargetRole) : "YOU"
    readonly property bool recOverdub: recorder !== null && recorder.wantsOverdub
    readonly property bool songLoop: client !== null && client.map.hasLoop

    width: 370

    TransportModel {
        id: faces

        client: bar.client
        link: bar.link
        review: bar.review
        // The section keys' help follows the playhead while it is read.
        watching: backKey.hovered || forwardKey.hovered
    }

    GlassPanel {
        anchors.fill: parent
        cornerRadius: 18
        shadow: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 0

        // 1. The five keys.
        Row {
            objectName: "transportKeys"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            spacing: 10

            TransportKey {
                id: backKey

                objectName: "backKey"
                anchors.verticalCenter: parent.verticalCenter
                face: faces.keys[0]
                client: bar.client
                motion: bar.motion
                onClicked: faces.activate(0)
            }

            TransportKey {
                objectName: "undoKey"
                anchors.verticalCenter: parent.verticalCenter
                face: faces.keys[1]
                client: bar.client
                motion: bar.motion
                onClicked: faces.activate(1)
            }

            TransportKey {
                objectName: "playKey"
                anchors.verticalCenter: parent.verticalCenter
                face: faces.keys[2]
                client: bar.client
                motion: bar.motion
                onClicked: faces.activate(2)
            }

            TransportKey {
                objectName: "jumpKey"
                anchors.verticalCenter: parent.verticalCenter
                face: faces.keys[3]
                client: bar.client
                motion: bar.motion
                onClicked: faces.activate(3)
            }

            TransportKey {
                id: forwardKey

                objectName: "forwardKey"
                anchors.verticalCenter: parent.verticalCenter
                face: faces.keys[4]
                client: bar.client
                motion: bar.motion
                onClicked: faces.activate(4)
            }
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 4
        }

        // 3. EXPORT and ATMOS, above their neighbours.
        Row {
            Layout.alignment: Qt.AlignHCenter
            z: 1
            spacing: 10

            ExportButton {
                id: exportButton

                objectName: "exportButton"
                client: bar.client
                motion: bar.motion
                menuOpen: bar.exportMenuOpen
                onToggled: bar.exportMenuToggled()
            }

            AtmosPill {
                objectName: "atmosSlot"
                z: 1
                client: bar.client
                atmos: bar.atmos
                motion: bar.motion
            }
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 4
        }

        // 5. Loop, CLEAR, record column and record field, on their bottoms.
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            spacing: 0

            LoopColumn {
                Layout.preferredWidth: 64
                Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                shownBars: faces.shownLoopBars
                valueText: faces.loopText
                help: faces.loopHelp
                client: bar.client
                motion: bar.motion
                onCycle: faces.cycleLoop()
            }

            ClearButton {
                Layout.preferredWidth: 62
                Layout.alignment: Qt.AlignBottom
                client: bar.client
                motion: bar.motion
                active: bar.client !== null && bar.client.transport !== "stopped"
                onClearRequested: faces.clearSong()
            }

            RecordColumn {
                Layout.preferredWidth: 80
                Layout.alignment: Qt.AlignBottom
                client: bar.client
                motion: bar.motion
                recState: bar.recState
                target: bar.recTarget
                overdub: bar.recOverdub
                songLoop: bar.songLoop
                onRecKey: {
                    if (bar.recorder !== null)
                        bar.recorder.recKey();
                }
            }

            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                Layout.leftMargin: 6
                spacing: 8

                Loader {
                    objectName: "vocalSpaceSlot"
                    active: bar.vocalSpaceChip !== null && bar.vocalSpacePresent
                    visible: active
                    sourceComponent: bar.vocalSpaceChip
                }

                RecordField {
                    objectName: "recordField"
                    width: parent.width
                    client: bar.client
                    motion: bar.motion
                    recorder: bar.recorder
                    recState: bar.recState
                    countin: bar.recorder !== null ? bar.recorder.rec.countin : undefined
                    // Qt 6.4's lint knows no 64-bit integer type (passes, songBars).
                    passes: bar.recorder !== null ? bar.recorder.rec.passes : 0 // qmllint disable type
                    target: bar.recTarget
                    overdub: bar.recOverdub
                    transport: bar.client !== null ? bar.client.transport : "stopped"
                    loop: faces.shownLoopBars
                    looping: bar.songLoop
                    songComplete: bar.client !== null && bar.client.songComplete && !bar.reviewActive
                    endBar: bar.client !== null ? bar.client.map.songBars : 0 // qmllint disable type
                    reviewing: bar.reviewActive
                    held: bar.reviewActive && bar.review.review.atFrontier
                    onUndoPass: {
                        if (bar.recorder !== null)
                            bar.recorder.sendRec("undo_pass");
                    }
                }
            }
        }
    }
}
