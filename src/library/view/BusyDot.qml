import QtQuick
import Velmorin.UI

// The small spinner of a page being fetched: a short arc that turns while
// `running` and is gone (and still) otherwise.
Item {
    id: root

    property bool running: false

    width: 12
    height: 12
    visible: running

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.15)
    }

    Item {
        id: arm

        anchors.fill: parent

        Rectangle {
            x: parent.width / 2 - 1
            y: 0
            width: 2
            height: parent.height / 2
            radius: 1
            color: Qt.rgba(1, 1, 1, 0.6)
        }

        RotationAnimator on rotation  {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running && root.visible
        }
    }
}
