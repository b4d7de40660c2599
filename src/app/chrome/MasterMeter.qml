import QtQuick
import Velmorin

// "MASTER" and the master bar with its full-scale mark; dimmed when the
// engine sends no master level.
Row {
    id: meter

    required property var client
    property bool live: false
    property bool motion: true

    spacing: 7

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "MASTER"
        color: Qt.rgba(1, 1, 1, meter.live ? 0.6 : 0.3)
        font: Theme.trackedFont(false, false, false, 9, Theme.Semibold, 1.4)
    }

    Item {
        objectName: "masterBox"
        anchors.verticalCenter: parent.verticalCenter
        width: 120
        height: 8
        opacity: meter.live ? 1 : 0.35

        MasterBar {
            objectName: "masterBar"
            anchors.fill: parent
            client: meter.client
            motion: meter.motion
        }

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: 8
            color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: Chrome.meterTooltip(meter.live)
    }
}
