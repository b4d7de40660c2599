import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Library

// The HEALTH card: what the library can play. Once a report has something in
// it, the heat grid of ready loops by role and tempo band, the key wheel
// beside up to eight sentences from the engine, and the change line at the
// foot; before that, an empty state whose hint follows the scan.
LibCard {
    id: root

    required property LibraryModel library

    objectName: "healthCard"
    title: "HEALTH"
    symbol: "waveform.path.ecg"
    padding: 10

    HealthState {
        id: health

        library: root.library
    }

    accessory: [
        Text {
            objectName: "healthAccessory"
            visible: text !== ""
            text: health.accessory
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, true, false, 10.5, Theme.Regular)
        }
    ]

    // The change line sits at the foot of the card, or below the rest when
    // the card is too short for both (the content then scrolls).
    Flickable {
        id: healthContent

        objectName: "healthContent"
        anchors.fill: parent
        visible: health.hasContent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, upper.height + 10 + delta.height)
        // Hidden behind the empty state it neither scrolls nor shows a bar.
        interactive: health.hasContent && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        // While the card is too short for its content, a bar at its edge says
        // there is more.
        ScrollIndicator.vertical: MoreIndicator {
            objectName: "healthMore"
            overflows: healthContent.interactive
            parent: root
            x: root.width - root.padding + 2
            y: 31 + root.padding
            height: healthContent.height
        }

        Column {
            id: upper

            width: parent.width
            spacing: 10

            HeatGrid {
                id: grid

                objectName: "heatGrid"
                width: parent.width
                height: implicitHeight
                library: root.library

                Item {
                    x: grid.hoverRect.x
                    y: grid.hoverRect.y
                    width: grid.hoverRect.width
                    height: grid.hoverRect.height

                    ChromeToolTip {
                        objectName: "heatGridTip"
                        hovered: grid.hoverKey !== ""
                        text: grid.tooltip
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12

                KeyWheel {
                    objectName: "keyWheel"
                    width: 168
                    height: 168
                    library: root.library

                    HoverHandler {
                        id: wheelHover
                    }

                    ChromeToolTip {
                        hovered: wheelHover.hovered
                        text: "Ready pitched loops per key: majors outside (amber), minors inside (teal)"
                    }
                }

                Column {
                    objectName: "healthSentences"
                    width: parent.width - 168 - 12
                    spacing: 5

                    Repeater {
                        model: KeyedList {
                            values: health.sentences
                        }

                        Item {
                            required property string modelData

                            width: parent.width
                            height: sentence.implicitHeight

                            Rectangle {
                                x: 0
                                y: sentence.baselineOffset - 2 - height
                                width: 3.5
                                height: 3.5
                                radius: 1.75
                                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.7)
                            }

                            Text {
                                id: sentence

                                objectName: "healthSentence"
                                x: 3.5 + 7
                                width: parent.width - x
                                text: parent.modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Qt.rgba(1, 1, 1, 0.72)
                                font: Theme.font(true, false, false, 11, Theme.Regular)
                            }
                        }
                    }
                }
            }
        }

        DeltaLine {
            id: delta

            y: parent.height - height
            width: parent.width
            text: health.deltaText
        }
    }

    Column {
        objectName: "healthEmpty"
        anchors.centerIn: parent
        width: parent.width
        visible: !health.hasContent
        spacing: 8

        Glyph {
            table: LibraryGlyphs
            anchors.horizontalCenter: parent.horizontalCenter
            width: 22
            height: 22
            name: "square.grid.3x3"
            weight: 0.6
            color: Qt.rgba(1, 1, 1, 0.25)
        }

        Text {
            objectName: "healthEmptyHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: health.emptyHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.35)
            font: Theme.font(true, false, false, 11, Theme.Regular)
        }
    }
}
