import QtQuick
import Velmorin

// The first row of the surface: lockup and the overlay buttons on the left,
// the "SONG MAP" caption in the middle (not when compact), and the song's
// key, metre and tempo on the right. No background of its own.
Item {
    id: bar

    required property var client
    property bool compact: false

    // Slots for the controls other parts of the application own: the SUMMON
    // and Library buttons, the song's title chip and the Library scan pill.
    property Component summonButton: null
    property Component libraryButton: null
    property Component titleChip: null
    property Component libraryPill: null

    readonly property var status: client ? client.status : null
    readonly property color cyan: Theme.cyan

    implicitHeight: 44
    height: 44

    Row {
        objectName: "topBarLeft"
        // The surface's edge padding, as on the right: the window's buttons
        // are in the desktop's title bar, not over the surface.
        x: 26
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Lockup {
            anchors.verticalCenter: parent.verticalCenter
            size: 15
        }

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.summonButton
            active: bar.summonButton !== null
        }

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.libraryButton
            active: bar.libraryButton !== null
        }

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.titleChip
            active: bar.titleChip !== null
        }
    }

    Row {
        objectName: "songMapCaption"
        anchors.centerIn: parent
        spacing: 14
        visible: !bar.compact

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 1

            gradient: Gradient {
                orientation: Gradient.Horizontal

                GradientStop {
                    position: 0
                    color: "transparent"
                }

                GradientStop {
                    position: 1
                    color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.25)
                }
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "SONG MAP"
            color: Qt.rgba(1, 1, 1, 0.78)
            font: Theme.trackedFont(false, false, false, 12.5, Theme.Regular, 2.6)
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 1

            gradient: Gradient {
                orientation: Gradient.Horizontal

                GradientStop {
                    position: 0
                    color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.25)
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }
        }
    }

    Row {
        objectName: "topBarRight"
        anchors.right: parent.right
        anchors.rightMargin: 26
        anchors.verticalCenter: parent.verticalCenter
        spacing: 18

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.libraryPill
            active: bar.libraryPill !== null
        }

        Text {
            objectName: "topBarKey"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.status ? Chrome.topBarKey(bar.status.key, bar.status.minor) : ""
            textFormat: Text.PlainText
            color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.78)
            font: Theme.font(false, false, false, 14, Theme.Light)
        }

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "chevron.left"
            color: Qt.rgba(1, 1, 1, 0.4)
            weight: 0.75
        }

        Text {
            objectName: "topBarMetre"
            anchors.verticalCenter: parent.verticalCenter
            text: "4/4"
            color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.85)
            font: Theme.font(false, true, false, 16, Theme.Light)
        }

        Item {
            id: tempoGroup

            objectName: "topBarTempo"
            anchors.verticalCenter: parent.verticalCenter
            width: tempo.width + 4 + bpmLabel.width + (dot.visible ? 4 + dot.width : 0)
            height: tempo.height

            SourceGlow {
                anchors.fill: tempo
                source: tempo
                revision: tempo.text
                deviation: 1.8
                color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.35)
            }

            Text {
                id: tempo

                objectName: "topBarTempoText"
                text: bar.status ? Chrome.topBarTempo(bar.status.bpm) : ""
                color: Qt.rgba(bar.cyan.r, bar.cyan.g, bar.cyan.b, 0.95)
                font: Theme.font(false, true, false, 16, Theme.Light)
            }

            Text {
                id: bpmLabel

                x: tempo.width + 4
                anchors.baseline: tempo.baseline
                text: "BPM"
                color: Qt.rgba(1, 1, 1, 0.6)
                font: Theme.trackedFont(false, false, false, 9.5, Theme.Semibold, 1.2)
            }

            Rectangle {
                id: dot

                objectName: "tempoNoteDot"
                visible: !!bar.status && Chrome.tempoNoteDot(bar.status.tempoNote)
                x: bpmLabel.x + bpmLabel.width + 4
                y: tempo.baselineOffset - height
                width: 5
                height: 5
                radius: 2.5
                color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.9)
            }

            HoverHandler {
                id: tempoHover
            }

            ChromeToolTip {
                objectName: "tempoTip"
                hovered: tempoHover.hovered
                text: bar.status ? Chrome.tempoNoteTooltip(bar.status.tempoNote) : ""
            }
        }

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "chevron.right"
            color: Qt.rgba(1, 1, 1, 0.4)
            weight: 0.75
        }
    }
}
