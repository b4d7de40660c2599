import QtQuick
import QtQuick.Shapes
import Velmorin
import Velmorin.UI

// Fills the window while the instrument cannot be played yet: the ring, the
// word mark, the tagline, a headline and a status line that follow the
// client's phase, and RELAUNCH after a failure. The looping video lies
// behind it under a vignette. The ring turns and the video plays while the
// view is shown and `running` is on (the window is on screen); the ring
// stands still once the engine has failed.
Item {
    id: root

    property EngineClient client: null
    property bool running: true

    readonly property alias headline: model.headline
    readonly property alias status: model.status
    readonly property alias failed: model.failed

    WarmingModel {
        id: model

        phase: root.client ? root.client.phase : undefined
        ready: root.client ? root.client.ready : false
    }

    TextMetrics {
        id: statusMetrics

        text: model.status
        font: Theme.font(true, false, false, 12, Theme.Regular)
    }

    // Background: takes no clicks.
    NebulaLoop {
        objectName: "nebulaLoop"
        anchors.fill: parent
        motion: root.running && root.visible
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            startX: 0
            startY: 0
            fillGradient: RadialGradient {
                centerX: root.width / 2
                centerY: root.height / 2
                centerRadius: 900
                focalX: centerX
                focalY: centerY

                // From radius 40 to 900: 0.62, 0.3, 0.55.
                GradientStop {
                    position: 0
                    color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.62)
                }

                GradientStop {
                    position: 40 / 900
                    color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.62)
                }

                GradientStop {
                    position: (40 + 430) / 900
                    color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.3)
                }

                GradientStop {
                    position: 1
                    color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.55)
                }
            }

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }

            PathLine {
                x: 0
                y: 0
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 26

        WarmingRing {
            objectName: "warmingRing"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 110
            failed: model.failed
            running: root.running
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            Wordmark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 30
                weight: Theme.Thin
                markOpacity: 0.95
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Play the song instead of arranging it."
                color: Qt.rgba(1, 1, 1, 0.72)
                font: Theme.font(true, false, true, 13, Theme.Light)
                bottomPadding: 6
            }

            Text {
                objectName: "warmingHeadline"
                anchors.horizontalCenter: parent.horizontalCenter
                text: model.headline
                color: Qt.rgba(1, 1, 1, 0.8)
                font: Theme.font(true, false, false, 17, Theme.Light)
            }
        }

        TextEdit {
            objectName: "warmingStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(1, Math.min(520, Math.ceil(statusMetrics.advanceWidth) + 2))
            text: model.status
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.62)
            selectionColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.35)
            font: Theme.font(true, false, false, 12, Theme.Regular)
            // A press gives it the keyboard focus, so that the desktop's Copy
            // (Ctrl+C) copies what the pointer selected; the keyboard monitor
            // still plays every other key as on the bare view.
            activeFocusOnPress: true
        }

        RelaunchButton {
            objectName: "relaunchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: model.failed
            onClicked: AppShell.relaunch()
        }
    }
}
