import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// A round mute or solo button: 19 wide, `h` high, the circle inscribed;
// the circle is its hit area.
Item {
    id: root

    property string label: "M"
    property bool on: false
    property color color: Theme.aqua
    property real h: 22
    property string help: ""
    readonly property real d: Math.min(h, 19)
    readonly property string symbol: label === "M" ? (on ? "speaker.slash.fill" : "speaker.wave.2.fill") : "headphones"
    readonly property bool hovered: area.containsMouse

    signal clicked

    width: 19
    height: h

    // When on, the circle glows in its colour.
    SoftGlow {
        objectName: "msCircleGlow"
        hollow: true
        anchors.fill: circle
        cornerRadius: root.d / 2
        deviation: 2.5
        visible: root.on
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.55)
    }

    OutlinedRect {
        id: circle

        anchors.centerIn: parent
        width: root.d
        height: root.d
        radius: root.d / 2
        outlineWidth: root.on ? 1 : 0.8
        outlineColor: root.on ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.85) : Theme.whiteOpacity(root.hovered ? 0.3 : 0.13)

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(Theme.glassTop.r, Theme.glassTop.g, Theme.glassTop.b, 0.75)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.85)
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            visible: root.on
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.16)
        }

        // The lit symbol's glow follows its strokes.
        SourceGlow {
            objectName: "msSymbolGlow"
            anchors.fill: symbolGlyph
            source: symbolGlyph
            revision: root.symbol
            deviation: 1.5
            visible: root.on
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.9)
        }

        Glyph {
            id: symbolGlyph

            table: LaneGlyphs
            anchors.centerIn: parent
            width: 0.44 * root.d * 1.15
            height: width
            name: root.symbol
            weight: 1.2
            color: root.on ? root.color : Theme.whiteOpacity(root.hovered ? 0.85 : 0.5)
        }
    }

    MouseArea {
        id: area

        anchors.centerIn: parent
        width: root.d
        height: root.d
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Circle
        }
        onClicked: root.clicked()
    }

    ChromeToolTip {
        hovered: root.hovered
        text: root.help
    }
}
