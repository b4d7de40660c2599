import QtQuick
import Velmorin.UI
import Velmorin.Summon

// LAYER: asks for the seed to become a layer of its own in the song. Dimmed
// and without effect until there is a seed. The capsule is its hit area.
Item {
    id: toggle

    property bool on: false

    signal toggled

    width: row.width + 18
    height: 26
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    opacity: enabled ? 1 : 0.55

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.04)
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.12)
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 7

        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: "LAYER"
            font: Theme.trackedFont(true, false, false, 10.5, Theme.Medium, 0.6)
            color: Qt.rgba(1, 1, 1, toggle.enabled ? 0.7 : 0.3)
        }

        Rectangle {
            objectName: "layerSwitch"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 18
            radius: 9
            color: toggle.on ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85) : Qt.rgba(1, 1, 1, 0.1)

            // The switch changes colour as its knob slides, over the same
            // 0.15 s.
            Behavior on color  {
                ColorAnimation {
                    duration: 150
                    easing.type: Easing.OutCubic
                }
            }

            // The knob's shadow: black at 0.4, 1 pt down.
            SoftGlow {
                objectName: "layerKnobShadow"
                anchors.fill: knob
                offsetY: 1
                deviation: 0.75
                cornerRadius: 7
                color: Qt.rgba(0, 0, 0, 0.4)
            }

            Rectangle {
                id: knob

                objectName: "layerKnob"
                x: toggle.on ? parent.width - width - 2 : 2
                y: 2
                width: 14
                height: 14
                radius: 7
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "white"
                    }

                    GradientStop {
                        position: 1
                        color: "#B9BEC8"
                    }
                }

                Behavior on x  {
                    NumberAnimation {
                        duration: 150
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (toggle.enabled)
                toggle.toggled();
        }
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: toggle.enabled ? "Use the seed as a layer in the song (its own fader, protected like a take)" : "Add a seed first"
    }
}
