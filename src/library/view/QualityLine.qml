import QtQuick
import Velmorin.UI
import Velmorin.Library

// The loop-quality scorer's line in the sources card. While a scoring job
// runs: its label, its progress text, STOP and a thin progress bar; at rest:
// the scorer's status with SCORE QUALITY. The texts and rules come from the
// library model's `qualityLine`.
Item {
    id: root

    required property LibraryModel library
    readonly property var line: library ? library.scorer.qualityLine : ({})
    readonly property bool running: line.running ?? false

    objectName: "qualityLine"
    implicitHeight: running ? runningForm.implicitHeight + 12 : 28

    HoverHandler {
        id: runningHover

        enabled: root.running
    }

    // The line's help shows where STOP's does not.
    ChromeToolTip {
        hovered: root.running && runningHover.hovered && !stop.hover
        text: "The Culvane listens to each loop in the background; the keys keep playing"
    }

    OutlinedRect {
        anchors.fill: parent
        visible: root.running
        radius: 9
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.04)
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.16)
    }

    Column {
        id: runningForm

        visible: root.running
        x: 9
        y: 6
        width: parent.width - 18
        spacing: 5

        Item {
            width: parent.width
            height: stop.height

            Text {
                id: label

                objectName: "qualityLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.line.label ?? ""
                textFormat: Text.PlainText
                color: Theme.lavender
                font: Theme.trackedFont(false, false, false, 10, Theme.Semibold, 1)
            }

            Text {
                objectName: "qualityJobText"
                anchors.verticalCenter: parent.verticalCenter
                // The spacing, the least flexible space and the spacing
                // again (20) before STOP.
                x: label.width + 8
                width: Math.max(0, stop.x - 20 - x)
                text: root.line.jobText ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.62)
                font: Theme.font(true, true, false, 10.5, Theme.Regular)
            }

            LibButton {
                id: stop

                objectName: "qualityStop"
                anchors.right: parent.right
                title: root.line.stopTitle ?? "STOP"
                symbol: "stop.fill"
                tint: "white"
                usable: root.line.stopEnabled ?? false
                help: "Stop scoring; what is scored is kept, and SCORE QUALITY carries on later"
                onAction: root.library.scorer.stopQuality()
            }
        }

        Item {
            width: parent.width
            height: 3

            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Rectangle {
                objectName: "qualityFill"
                width: Math.max((root.line.progress ?? 0) * parent.width, 4)
                height: parent.height
                radius: 1.5

                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0
                        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.55)
                    }

                    GradientStop {
                        position: 1
                        color: Qt.rgba(Theme.lavender.r, Theme.lavender.g, Theme.lavender.b, 0.8)
                    }
                }
            }
        }
    }

    Item {
        id: restingForm

        visible: !root.running
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 2

        Glyph {
            id: icon
            table: LibraryGlyphs

            objectName: "qualitySymbol"
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: root.line.symbol === "error" ? "exclamationmark.circle" : root.line.symbol === "allScored" ? "checkmark.seal" : "sparkles"
            color: root.line.error ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.8) : Qt.rgba(Theme.lavender.r, Theme.lavender.g, Theme.lavender.b, 0.8)
        }

        Text {
            objectName: "qualityStatus"
            anchors.verticalCenter: parent.verticalCenter
            // The spacing, the least flexible space and the spacing again
            // (18) before SCORE QUALITY.
            x: icon.width + 7
            width: Math.max(0, score.x - 18 - x)
            text: root.line.statusText ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.line.error ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.85) : Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, true, false, 10.5, Theme.Regular)

            HoverHandler {
                id: statusHover
            }

            ChromeToolTip {
                hovered: statusHover.hovered
                text: root.line.statusText ?? ""
            }
        }

        LibButton {
            id: score

            objectName: "qualityScore"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            title: "SCORE QUALITY"
            symbol: "sparkles"
            tint: Theme.violet
            usable: root.line.scoreEnabled ?? false
            help: root.line.scoreHelp ?? ""
            onAction: root.library.scorer.scoreQuality()
        }
    }
}
