import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Energy arc card: the editor (drag a section's handle up or down) and
// the button that cycles the arc's shapes; the header says the map follows
// while a handle is held, and switches the engine's curve under the arc.
SummonCard {
    id: card

    readonly property SummonArc arc: summon ? summon.arc : null
    readonly property bool preview: arc ? arc.showMapEnergy : false
    readonly property int shape: arc ? arc.shape : 0

    // The height of the shape button under an editor still tall enough to
    // drag a handle.
    readonly property real minimumHeight: 30 + 1 + 2 * padding + 56 + 6 + 24

    title: "ENERGY ARC"
    symbol: "waveform.path.ecg"
    section: "arc"
    padding: 8
    accessory: Component {
        Row {
            id: previewRow

            // The card's arc and preview, read once here (an inline component).
            readonly property SummonArc arc: card.arc // qmllint disable unqualified
            readonly property bool preview: card.preview // qmllint disable unqualified

            spacing: 8

            Text {
                objectName: "mapFollows"
                anchors.verticalCenter: parent.verticalCenter
                visible: previewRow.arc !== null && previewRow.arc.dragging !== undefined && previewRow.arc.dragging !== null
                text: "the map follows"
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.85)
            }

            OutlinedRect {
                objectName: "previewChip"
                anchors.verticalCenter: parent.verticalCenter
                width: previewText.implicitWidth + 16
                height: 18
                radius: height / 2
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }
                color: Qt.rgba(1, 1, 1, 0.06)
                outlineWidth: 1
                outlineColor: previewRow.preview ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.22) : Qt.rgba(1, 1, 1, 0.22)

                Text {
                    id: previewText

                    anchors.centerIn: parent
                    text: "PREVIEW"
                    textFormat: Text.PlainText
                    font: Theme.trackedFont(true, false, false, 9, Theme.Medium, 0.8)
                    color: previewRow.preview ? Theme.aqua : Qt.rgba(1, 1, 1, 0.45)
                }

                HoverHandler {
                    id: previewHover
                }

                ClickHandler {
                    onTapped: {
                        if (previewRow.arc)
                            previewRow.arc.showMapEnergy = !previewRow.arc.showMapEnergy;
                    }
                }

                ChromeToolTip {
                    hovered: previewHover.hovered
                    text: "Show the song\u2019s current curve (dashed teal) under the arc"
                }
            }
        }
    }

    Column {
        width: parent.width
        height: parent.height
        spacing: 6

        ArcEditor {
            objectName: "arcEditor"
            width: parent.width
            height: Math.max(0, parent.height - 6 - shapeButton.height)
            summon: card.summon

            HoverHandler {
                id: editorHover
            }

            ChromeToolTip {
                hovered: editorHover.hovered
                text: "Drag a section\u2019s handle up or down: the map\u2019s curve moves with it"
            }
        }

        OutlinedRect {
            id: shapeButton

            objectName: "shapeButton"
            width: parent.width
            height: 24
            radius: height / 2
            containmentMask: HitShape {
                shape: HitShape.Capsule
            }
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "#1E235B"
                }

                GradientStop {
                    position: 1
                    color: "#101338"
                }
            }
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, shapeHover.hovered ? 0.3 : 0.16)

            Row {
                anchors.centerIn: parent
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "SHAPE ENERGY ARC"
                    textFormat: Text.PlainText
                    font: Theme.trackedFont(true, false, false, 11, Theme.Medium, 0.8)
                    color: Qt.rgba(1, 1, 1, shapeHover.hovered ? 0.95 : 0.78)
                }

                Text {
                    objectName: "shapeName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u00b7 " + CardTexts.arcShapeName(card.shape)
                    textFormat: Text.PlainText
                    font: Theme.font(true, false, false, 10, Theme.Regular)
                    color: Qt.rgba(1, 1, 1, 0.4)
                }
            }

            HoverHandler {
                id: shapeHover
            }

            ClickHandler {
                onTapped: {
                    if (card.summon)
                        card.summon.shaping.cycleArcShape();
                }
            }

            ChromeToolTip {
                hovered: shapeHover.hovered
                text: "Cycle arc shapes: the genre\u2019s, rise and fall, slow burn, two peaks, late drop, steady"
            }
        }
    }
}
