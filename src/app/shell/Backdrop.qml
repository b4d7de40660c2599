import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
import Velmorin

// The window's permanent background: a dark vertical gradient, the drifting
// nebula, a cyan glow above the top edge, a violet glow in the lower right,
// a vignette and film grain. The nebula stops drifting while `motion` is off.
Item {
    id: root

    property bool motion: true

    readonly property real big: Math.max(width, height)
    readonly property real small: Math.min(width, height)
    // Swing of the drift, -1…1, one period every 60 s.
    property real swing: 0

    function updateSwing() {
        swing = Math.sin(2 * Math.PI * (Date.now() / 1000) / 60);
    }

    clip: true
    Component.onCompleted: updateSwing()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.ink
            }

            GradientStop {
                position: 1
                color: Theme.backdropInk
            }
        }
    }

    // The nebula, 110% of the view, its contrast and saturation raised, faint.
    Item {
        id: nebulaFrame

        visible: nebula.status === Image.Ready
        width: root.width * 1.1
        height: root.height * 1.1
        x: (root.width - width) / 2 - 0.03 * root.width * root.swing
        y: (root.height - height) / 2 + 0.012 * root.height * root.swing
        opacity: 0.12

        Image {
            id: nebula

            anchors.fill: parent
            source: Theme.nebulaImage
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            smooth: true
            visible: false
        }

        GE.HueSaturation {
            id: saturated

            anchors.fill: parent
            source: nebula
            saturation: 0.15
            visible: false
        }

        GE.BrightnessContrast {
            anchors.fill: parent
            source: saturated
            contrast: 0.2
            cached: true
        }
    }

    Timer {
        interval: 100
        repeat: true
        running: root.motion && root.visible && nebulaFrame.visible
        onTriggered: root.updateSwing()
    }

    // The glows and the vignette.
    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * 0.5
                centerY: -0.05 * root.height
                centerRadius: 0.55 * root.big
                focalX: centerX
                focalY: centerY

                GradientStop {
                    position: 0
                    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.14)
                }

                GradientStop {
                    position: 0.5
                    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.04)
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }

            startX: 0
            startY: 0

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }

            PathLine {
                x: 0
                y: 0
            }
        }

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * 0.92
                centerY: root.height
                centerRadius: 0.5 * root.big
                focalX: centerX
                focalY: centerY

                GradientStop {
                    position: 0
                    color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.2)
                }

                GradientStop {
                    position: 0.5
                    color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.06)
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }

            startX: 0
            startY: 0

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }

            PathLine {
                x: 0
                y: 0
            }
        }

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width / 2
                centerY: root.height / 2
                centerRadius: 0.8 * root.big
                focalX: centerX
                focalY: centerY

                // Clear out to 0.45 × the smaller side, then darkening.
                GradientStop {
                    position: 0
                    color: "transparent"
                }

                GradientStop {
                    position: Math.min(1, 0.45 * root.small / Math.max(1, 0.8 * root.big))
                    color: "transparent"
                }

                GradientStop {
                    position: 1
                    color: Qt.rgba(0, 0, 0, 0.35)
                }
            }

            startX: 0
            startY: 0

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }

            PathLine {
                x: 0
                y: 0
            }
        }
    }

    // Film grain, tiled at its natural size.
    Image {
        anchors.fill: parent
        source: Theme.grainImage
        fillMode: Image.Tile
        opacity: 0.12
        visible: status === Image.Ready
    }
}
