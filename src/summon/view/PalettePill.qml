import QtQuick
import Velmorin.UI
import Velmorin.Summon

// One lane of the palette card: its symbol and name on a capsule, lit when
// the engine may add the lane, struck through when it is left out. The
// capsule is its hit area.
Item {
    id: pill

    property string role: ""
    property bool lit: false

    signal clicked

    readonly property color laneColour: Theme.laneColor(role)

    objectName: "palettePill_" + role
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: pill.lit ? 2.5 : 1
        offsetY: pill.lit ? 3 : 1
        color: Qt.rgba(0, 0, 0, 0.55)
    }

    // The fill, the 1 pt rim inside its edge (a gradient over the fill), and
    // the fill again inside the rim.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        gradient: capsuleFill
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 1, 1, pill.lit ? 0.55 : 0.14)
            }

            GradientStop {
                position: 1
                color: Qt.rgba(1, 1, 1, pill.lit ? 0.12 : 0.04)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: height / 2
        gradient: capsuleFill
    }

    Gradient {
        id: capsuleFill

        GradientStop {
            position: 0
            color: pill.lit ? "#414BAD" : "#141741"
        }

        GradientStop {
            position: 1
            color: pill.lit ? "#262C6E" : "#0D0F2F"
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: hover.hovered
        color: Qt.rgba(1, 1, 1, 0.04)
    }

    // The lit symbol's glow follows its strokes.
    SourceGlow {
        objectName: "palettePillIconGlow"
        anchors.fill: icon
        source: icon
        revision: icon.name + icon.color
        deviation: 2
        visible: pill.lit
        color: Qt.rgba(pill.laneColour.r, pill.laneColour.g, pill.laneColour.b, 0.9)
    }

    Glyph {
        id: icon
        table: SummonGlyphs

        objectName: "palettePillIcon"

        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 16
        name: CardTexts.laneSymbol(pill.role)
        color: Qt.rgba(1, 1, 1, pill.lit ? 0.92 : 0.28)
    }

    Text {
        id: name

        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: pill.role.toUpperCase()
        textFormat: Text.PlainText
        font: Theme.trackedFont(true, false, false, 12, pill.lit ? Theme.Medium : Theme.Regular, 0.6)
        color: Qt.rgba(1, 1, 1, pill.lit ? 0.95 : 0.3)

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            visible: !pill.lit
            color: Qt.rgba(1, 1, 1, 0.25)
        }
    }

    Item {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6

        SoftGlow {
            anchors.fill: parent
            cornerRadius: 3
            deviation: 2
            visible: pill.lit
            color: Qt.rgba(pill.laneColour.r, pill.laneColour.g, pill.laneColour.b, 0.9)
        }

        Rectangle {
            objectName: "palettePillDot"
            anchors.fill: parent
            radius: 3
            color: pill.lit ? pill.laneColour : "transparent"
            border.width: pill.lit ? 0 : 1
            border.color: Qt.rgba(pill.laneColour.r, pill.laneColour.g, pill.laneColour.b, 0.35)
        }
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: pill.clicked()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: CardTexts.laneTooltip(pill.role, pill.lit)
    }
}
