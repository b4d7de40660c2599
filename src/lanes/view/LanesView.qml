import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Lanes

// The lanes panel: a row per lane, placeholders while the song has few, the
// takes, and the recording row with the YOU header pinned at the bottom.
// When the rows do not fit, those above the recording row scroll and a pill
// counts the rows hidden below. The waveform canvas lies under the rows and
// the meter column over the strips.
Item {
    id: root

    property EngineClient client: null
    property Mixer mixer: null
    property Recorder recorder: null
    property Devices devices: null
    property VocalSpace vocalSpace: null
    property bool motion: true
    // Set while the window is rendered to an image: no scroll view.
    property bool offscreen: false
    // Seams for the play surface's BarsBadge and AtmosLaneCaption.
    property Component barsBadge: null
    property Component atmosCaption: null
    // The YOU header, the anchor of the input popover.
    readonly property Item youHeader: recHeader
    readonly property LanesPanel panel: lanesPanel

    LanesPanel {
        id: lanesPanel

        client: root.client
        mixer: root.mixer
        recorder: root.recorder
        devices: root.devices
        panelHeight: root.height
    }

    readonly property real upperHeight: lanesPanel.fits ? lanesPanel.contentHeight : lanesPanel.visibleHeight
    readonly property real allRowsHeight: lanesPanel.rowCount * (lanesPanel.rowH + lanesPanel.gap) - lanesPanel.gap

    // One canvas for all rows while they fit.
    WaveformCanvas {
        backdrop: true
        objectName: "waveAllBackdrop"
        visible: lanesPanel.fits
        x: lanesPanel.stripWidth + 10
        width: Math.max(root.width - x, 0)
        height: root.allRowsHeight
        panel: lanesPanel
        section: 0
        motion: root.motion
    }
    WaveformCanvas {
        objectName: "waveAll"
        visible: lanesPanel.fits
        x: lanesPanel.stripWidth + 10
        width: Math.max(root.width - x, 0)
        height: root.allRowsHeight
        panel: lanesPanel
        section: 0
        motion: root.motion
    }

    Item {
        id: upper

        width: root.width
        height: root.upperHeight
        clip: !lanesPanel.fits

        Flickable {
            id: flick

            objectName: "lanesScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: lanesPanel.contentHeight
            interactive: !lanesPanel.fits && !root.offscreen
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: lanesPanel.scrollY = contentY
            // It shows the scroll and takes no press or hover: the take's
            // remove button lies under it at the rows' trailing edge.
            ScrollIndicator.vertical: ScrollIndicator {
                objectName: "lanesScrollIndicator"
                visible: !lanesPanel.fits && !root.offscreen
            }

            WaveformCanvas {
                backdrop: true
                objectName: "waveUpperBackdrop"
                visible: !lanesPanel.fits
                x: lanesPanel.stripWidth + 10
                width: Math.max(root.width - x, 0)
                height: lanesPanel.contentHeight
                panel: lanesPanel
                section: 1
                motion: root.motion
            }
            WaveformCanvas {
                objectName: "waveUpper"
                visible: !lanesPanel.fits
                x: lanesPanel.stripWidth + 10
                width: Math.max(root.width - x, 0)
                height: lanesPanel.contentHeight
                panel: lanesPanel
                section: 1
                motion: root.motion
            }

            Column {
                spacing: lanesPanel.gap

                // The marked lines read ids outside the delegate, which Qt 6.4's lint flags.
                Repeater {
                    model: lanesPanel.rows

                    LaneRow {
                        required property var model

                        width: root.width // qmllint disable unqualified
                        client: root.client // qmllint disable unqualified
                        panel: lanesPanel // qmllint disable unqualified
                        mixer: root.mixer // qmllint disable unqualified
                        row: model
                        rowH: lanesPanel.rowH // qmllint disable unqualified
                        stripWidth: lanesPanel.stripWidth // qmllint disable unqualified
                        compact: lanesPanel.compact // qmllint disable unqualified
                        barsBadge: root.barsBadge // qmllint disable unqualified
                        atmosCaption: root.atmosCaption // qmllint disable unqualified
                    }
                }
            }

            // Only as wide as the meters it draws: each frame's redraw stays
            // on them and leaves the strips beside them alone.
            LaneMeters {
                objectName: "laneMeters"
                x: lanesPanel.stripWidth - 51
                width: 5
                height: lanesPanel.contentHeight
                panel: lanesPanel
                motion: root.motion
            }
        }

        MorePill {
            objectName: "morePill"
            visible: lanesPanel.hiddenCount > 0
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            text: lanesPanel.moreText
            help: lanesPanel.moreHelp
        }
    }

    // The recording row, pinned under the rows.
    Item {
        id: recRow

        objectName: "recRow"
        y: root.upperHeight + lanesPanel.gap
        width: root.width
        height: lanesPanel.rowH

        WaveformCanvas {
            backdrop: true
            objectName: "waveRecBackdrop"
            visible: !lanesPanel.fits
            x: lanesPanel.stripWidth + 10
            width: Math.max(root.width - x, 0)
            height: lanesPanel.rowH
            panel: lanesPanel
            section: 2
            motion: root.motion
        }
        WaveformCanvas {
            objectName: "waveRec"
            visible: !lanesPanel.fits
            x: lanesPanel.stripWidth + 10
            width: Math.max(root.width - x, 0)
            height: lanesPanel.rowH
            panel: lanesPanel
            section: 2
            motion: root.motion
        }

        RecRowHeader {
            id: recHeader

            objectName: "recHeader"
            width: 196
            height: lanesPanel.rowH
            client: root.client
            recorder: root.recorder
            title: lanesPanel.recTitle
            help: lanesPanel.recHelp
            open: root.recorder ? root.recorder.inputPanelOpen : false
            hasInput: lanesPanel.hasInput
            recActive: lanesPanel.recActive
            first: lanesPanel.firstTake
            rowH: lanesPanel.rowH
            onClicked: lanesPanel.toggleInputPanel()
        }

        // One line in the row, cut at its end where the row is short.
        Text {
            objectName: "recHint"
            visible: !lanesPanel.recActive
            x: 196 + 20
            width: Math.max(recRow.width - x - 8, 0)
            anchors.verticalCenter: parent.verticalCenter
            text: lanesPanel.hint
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(true, false, false, 9.5, Theme.Regular)
            color: Theme.whiteOpacity(0.55)
        }
    }
}
