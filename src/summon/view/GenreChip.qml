import QtQuick
import Velmorin.UI
import Velmorin.Summon

// One genre chip: its title on a capsule, lit in the genre's colour while it
// is the draft's genre; a preset chip is larger and carries a round mark.
Item {
    id: chip

    property var genre: ({})
    property bool big: false
    property bool selected: false

    signal picked

    readonly property color accent: SummonFormat.genreColor(genre.id || "")
    readonly property color tint: SummonFormat.chipTint(genre.id || "")
    readonly property bool preset: genre.preset === true

    objectName: "genreChip_" + (genre.id || "")
    height: big ? 42 : 36

    SoftGlow {
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: chip.selected ? 4 : 2
        visible: chip.selected || chip.preset
        color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, chip.selected ? 0.85 : 0.35)
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.26) : "#181C4F"
            }

            GradientStop {
                position: 1
                color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.08) : "#0F1135"
            }
        }
        border.width: chip.selected || chip.preset ? 1.6 : 1
        border.color: chip.selected ? chip.accent : Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.tint.a * (hover.hovered ? 1 : 0.85))
    }

    Row {
        anchors.centerIn: parent
        spacing: 8
        width: Math.min(implicitWidth, chip.width - (chip.big ? 32 : 16))

        Text {
            id: label

            objectName: "genreChipTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, chip.width - (chip.big ? 32 + 25 : 16))
            text: chip.genre.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: (chip.big ? 12.5 : 11.5) * 0.8
            font: Theme.trackedFont(true, false, false, chip.big ? 12.5 : 11.5, chip.selected ? Theme.Semibold : Theme.Regular, 0.3)
            color: Qt.rgba(1, 1, 1, chip.selected ? 0.97 : (hover.hovered ? 0.85 : 0.68))
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.big
            width: 17
            height: 17

            SoftGlow {
                anchors.fill: parent
                cornerRadius: width / 2
                deviation: 2.5
                visible: chip.selected
                color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.8)
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: chip.selected ? chip.accent : "transparent"
                border.width: 1.2
                border.color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, chip.selected ? 1 : 0.55)
            }

            SummonGlyph {
                anchors.centerIn: parent
                width: 9
                height: 9
                visible: chip.selected
                name: "checkmark"
                weight: 1.8
                color: Qt.rgba(0, 0, 0, 0.8)
            }
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: chip.picked()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: chip.genre.tooltip || ""
    }
}
