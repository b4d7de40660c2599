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
            required property int index

            x: spinner.width / 2 - width / 2
            y: 0
            width: Math.max(1.5, spinner.width / 10)
            height: spinner.height * 0.28
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.25 + 0.6 * index / 11)
            transform: Rotation {
                origin.x: width / 2
                origin.y: spinner.height / 2
                angle: index * 30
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
