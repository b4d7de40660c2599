import QtQuick
import Velmorin.UI
import Velmorin.Library

// The running scan in the sources card: the phase word, the folder being
// scanned and STOP; the progress bar (a sweep until the files are counted);
// the counts with the speed, and the time left. It shows only what the engine
// reports: after STOP it waits for the engine to say it is stopping. The sweep
// moves for as long as it shows, whether or not the song plays.
Item {
    id: root

    required property LibraryModel library
    required property LibraryState panel

    objectName: "jobBar"
    implicitHeight: column.implicitHeight + 20

    OutlinedRect {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.06)
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.25)
    }

    Column {
        id: column

        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6

        Item {
            width: parent.width
            height: stop.height

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                // The spacing on both sides of the flexible space before STOP.
                width: Math.max(0, parent.width - stop.width - 16)

                Text {
                    objectName: "jobPhase"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.panel.jobPhase
                    textFormat: Text.PlainText
                    color: Theme.violet
                    font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
                }

                Text {
                    objectName: "jobFolder"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== "" && width >= 1
                    width: Math.min(implicitWidth, parent.width - x)
                    text: root.panel.jobFolder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font: Theme.font(true, false, false, 10.5, Theme.Regular)
                }
            }

            LibButton {
                id: stop

                objectName: "jobStop"
                anchors.right: parent.right
                title: root.panel.jobStopping ? "STOPPING" : "STOP"
                symbol: "stop.fill"
                tint: "white"
                usable: !root.panel.jobStopping
                help: "Stop after the current batch; Rescan carries on from there"
                onAction: root.library.requests.cancelScan()
            }
        }

        Item {
            id: bar

            width: parent.width
            height: 6

            Rectangle {
                anchors.fill: parent
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.07)
            }

            Item {
                objectName: "jobFill"
                visible: !root.panel.jobIndeterminate
                width: Math.max(root.panel.jobFraction * bar.width, 6)
                height: parent.height

                SoftGlow {
                    hollow: true
                    anchors.fill: parent
                    cornerRadius: 3
                    deviation: 1.75
                    color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.7)
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 3

                    gradient: Gradient {
                        orientation: Gradient.Horizontal

                        GradientStop {
                            position: 0
                            color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.7)
                        }

                        GradientStop {
                            position: 1
                            color: Theme.aqua
                        }
                    }
                }
            }

            SweepBar {
                objectName: "jobSweep"
                anchors.fill: parent
                visible: root.panel.jobIndeterminate
                running: root.panel.scanning
                client: root.library.client
                color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.8)
            }
        }

        Item {
            width: parent.width
            height: counts.implicitHeight

            Text {
                id: counts

                objectName: "jobCounts"
                // The spacing on both sides of the flexible space before the
                // time left.
                width: Math.max(0, parent.width - eta.implicitWidth - 12)
                text: root.panel.jobCounts
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.75)
                font: Theme.font(true, true, false, 10.5, Theme.Regular)
            }

            Text {
                id: eta

                objectName: "jobEta"
                anchors.right: parent.right
                text: root.panel.jobEta
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font: Theme.font(true, true, false, 10.5, Theme.Regular)
            }
        }
    }
}
