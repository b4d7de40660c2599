import QtQuick
import Velmorin

// Eight glowing capsules like the spokes of a wheel, a wave of light running
// round them clockwise, the word mark in the middle. Still and dim when the
// engine failed; paused while `running` is off.
Item {
    id: root

    property bool failed: false
    property bool running: true
    property real t: Date.now() / 1000
    // The wave is moving now.
    readonly property bool animating: tick.running

    implicitWidth: 110
    implicitHeight: 110

    Timer {
        id: tick

        interval: 33
        repeat: true
        running: root.running && !root.failed && root.visible
        onTriggered: root.t = Date.now() / 1000
    }

    Repeater {
        model: 8

        Item {
            id: spoke

            required property int index
            // The ring's time and state, reached from the delegate.
            readonly property real e: root.failed ? 0.12 : 0.5 + 0.5 * Math.sin(2.2 * root.t - 0.75 * index) // qmllint disable unqualified
            readonly property real f: Math.min(1, Math.max(0, index / 7))
            readonly property color tone: Qt.rgba((79 + 60 * f) / 255, (227 - 119 * f) / 255, 1, 1)

            anchors.fill: parent
            rotation: index * 45

            SoftGlow {
                hollow: true
                anchors.fill: capsule
                deviation: 4.2
                cornerRadius: capsule.radius
                color: Qt.rgba(spoke.tone.r, spoke.tone.g, spoke.tone.b, 0.6 * spoke.e)
            }

            Rectangle {
                id: capsule

                width: 4
                height: 18
                radius: 2
                x: (spoke.width - width) / 2
                y: spoke.height / 2 - 34 - height / 2
                color: Qt.rgba(spoke.tone.r, spoke.tone.g, spoke.tone.b, 0.25 + 0.75 * spoke.e)
                antialiasing: true
            }
        }
    }

    Wordmark {
        anchors.centerIn: parent
        size: 10.5
        weight: Theme.Regular
        markOpacity: 0.8
    }
}
