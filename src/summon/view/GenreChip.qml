import QtQuick
import Velmorin.UI
import Velmorin.Summon

// One genre chip: its title on a capsule, lit in the genre's colour while it
// is the draft's genre; a preset chip is larger and carries a round mark.
// The capsule is its hit area.
Item {
    id: chip

    property var genre: ({})
    property bool big: false
    property bool selected: false

    signal picked

    readonly property color accent: SummonFormat.genreColor(genre.id || "")
    readonly property color tint: SummonFormat.chipTint(genre.id || "")
    readonly property bool preset: genre.preset === true
    // The room around the title: the padding, and a big chip's mark.
    readonly property real frame: big ? 32 + 25 : 16
    // The width the chip takes for its title on one line, at full size.
    readonly property real naturalWidth: Math.ceil(measure.advanceWidth) + frame + 2

    objectName: "genreChip_" + (genre.id || "")
    height: big ? 42 : 36
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    // The glow lies around the capsule: a selected chip's fill lets light
    // through, and inside it must read the genre's tint.
    SoftGlow {
        objectName: "genreChipGlow"
        hollow: true
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: chip.selected ? 4 : 2
        visible: chip.selected || chip.preset
        color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, chip.selected ? 0.85 : 0.35)
    }

    OutlinedRect {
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
        outlineWidth: chip.selected || chip.preset ? 1.6 : 1
        outlineColor: chip.selected ? chip.accent : Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.tint.a * (hover.hovered ? 1 : 0.85))
    }

    TextMetrics {
        id: measure

        font: label.font
        text: label.text
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        // A title too long for its chip breaks between words onto a second
        // line, and only then shrinks, down to 0.8 of its size.
        Text {
            id: label

            objectName: "genreChipTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(Math.ceil(measure.advanceWidth) + 2, chip.width - chip.frame))
            height: chip.height - 4
            text: chip.genre.title || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            fontSizeMode: Text.Fit
            minimumPointSize: font.pointSize * 0.8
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

            Glyph {
                table: SummonGlyphs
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

    ClickHandler {
        onTapped: chip.picked()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: chip.genre.tooltip || ""
    }
}
