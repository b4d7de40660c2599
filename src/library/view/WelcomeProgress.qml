import QtQuick
import Velmorin.UI
import Velmorin.Library

// The first scan on the first-run card: a bar (a still stub at its left end
// until the scan knows its total) and the scan's progress and time left.
Column {
    id: root

    required property LibraryState panel
    property bool motion: true

    objectName: "welcomeProgress"
    spacing: 7
    topPadding: 2

    Item {
        id: bar

        width: parent.width
        height: 6

        Rectangle {
            anchors.fill: parent
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        Item {
            id: fill

            objectName: "welcomeProgressFill"
            width: Math.max(6, bar.width * (root.panel.jobIndeterminate ? 0.04 : root.panel.jobFraction))
            height: parent.height

            Behavior on width  {
                enabled: root.motion

                NumberAnimation {
                    duration: 300
                    easing.type: Easing.OutQuad
                }
            }

            SoftGlow {
                anchors.fill: parent
                cornerRadius: 3
                deviation: 1.75
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.6)
            }

            Rectangle {
                anchors.fill: parent
                radius: 3

                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0
                        color: Theme.cyan
                    }

                    GradientStop {
                        position: 1
                        color: Theme.aqua
                    }
                }
            }
        }
    }

    Item {
        width: parent.width
        height: progressText.implicitHeight

        Text {
            id: progressText

            objectName: "welcomeProgressText"
            // The spacing on both sides of the flexible space before the
            // time left.
            width: Math.max(0, parent.width - eta.implicitWidth - 16)
            text: root.panel.welcomeProgressText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.62)
            font: Theme.font(true, true, false, 11, Theme.Medium)
        }

        Text {
            id: eta

            objectName: "welcomeProgressEta"
            anchors.right: parent.right
            text: root.panel.scanning ? root.panel.jobEta : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.42)
            font: Theme.font(true, true, false, 11, Theme.Regular)
        }
    }
}
