import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// A lit pill naming a role: the record row header while it records or
// before the first take.
Item {
    id: root

    property string text: ""
    property color color: Theme.pink
    property bool mic: true
    property real size: 13
    property real brighten: 0

    // Glow, glass and the colour wash.
    SoftGlow {
        objectName: "rolePillGlow"
        hollow: true
        anchors.fill: parent
        cornerRadius: 9
        deviation: 4
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.45)
    }

    GlassShape {
        anchors.fill: parent
        radius: 9
        edge: root.color
        edgeAmount: 0.6
        bodyOpacity: 0.66
    }

    Rectangle {
        anchors.fill: parent
        radius: 9

        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.3 + root.brighten)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.1 + root.brighten)
            }
        }
    }

    Row {
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7

        Item {
            visible: root.mic
            anchors.verticalCenter: parent.verticalCenter
            width: micGlyph.width
            height: micGlyph.height

            // The microphone glows in its colour, along its strokes.
            SourceGlow {
                anchors.fill: micGlyph
                source: micGlyph
                revision: micGlyph.color
                deviation: 1.5
                color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.9)
            }

            Glyph {
                id: micGlyph

                table: LaneGlyphs
                width: 0.78 * root.size * 1.2
                height: width
                name: "mic.fill"
                color: root.color
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text.toUpperCase()
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, Math.min(0.92 * root.size, 13), Theme.Semibold, 1.2)
            color: Theme.whiteOpacity(0.92)
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: font.pointSize * 0.6
        }
    }
}
