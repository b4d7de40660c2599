import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// Hear the input through the song: a 38 x 22 switch, answering inside its
// capsule.
Item {
    id: root

    property bool on: false
    property bool enabled2: true
    readonly property bool hovered: area.containsMouse

    signal toggled

    width: 38
    height: 22
    opacity: enabled2 ? 1 : 0.4

    Rectangle {
        objectName: "monitorCapsule"
        anchors.fill: parent
        radius: 11
        color: root.on ? Qt.rgba(Theme.teal.r, Theme.teal.g, Theme.teal.b, 0.85) : Theme.whiteOpacity(0.12)

        // The capsule changes colour as the knob slides, over the same 0.15 s.
        Behavior on color  {
            ColorAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    }

    // The knob's shadow, black at 0.4, 1 pt down.
    SoftGlow {
        objectName: "monitorKnobShadow"
        anchors.fill: knob
        offsetY: 1
        deviation: 0.7
        cornerRadius: 9
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    Rectangle {
        id: knob

        x: root.on ? root.width - 20 : 2
        y: 2
        width: 18
        height: 18
        radius: 9
        color: "white"

        Behavior on x  {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled2 ? Qt.PointingHandCursor : Qt.ArrowCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: {
            if (root.enabled2)
                root.toggled();
        }
    }

    ChromeToolTip {
        hovered: root.hovered
        text: root.enabled2 ? "Hear your input through the song (default off)" : "Choose an input first"
    }
}
