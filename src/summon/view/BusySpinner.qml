import QtQuick
import Velmorin.UI
import Velmorin.Summon

// A small indeterminate spinner: twelve fading spokes turning while
// `running`.
Item {
    id: spinner

    property bool running: false

    Repeater {
        model: 12

        Rectangle {
            id: spoke

            required property int index
            // The spinner's size (the Repeater's parent).
            readonly property real turnWidth: parent ? parent.width : 0
            readonly property real turnHeight: parent ? parent.height : 0

            x: turnWidth / 2 - width / 2
            y: 0
            width: Math.max(1.5, turnWidth / 10)
            height: turnHeight * 0.28
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.25 + 0.6 * index / 11)
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: spoke.turnHeight / 2
                angle: spoke.index * 30
            }
        }
    }

    RotationAnimation on rotation  {
        running: spinner.running && spinner.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
