import QtQuick
import Velmorin.UI

// The map's short hint on a glass capsule; it never takes the mouse.
Item {
    id: root

    property string text
    // The text's measured width, for the map's placement.
    readonly property real textWidth: label.implicitWidth

    implicitWidth: label.implicitWidth + 26
    implicitHeight: 24
    width: implicitWidth
    height: implicitHeight
    enabled: false

    SoftGlow {
        hollow: true
        anchors.fill: glass
        deviation: 2.8
        cornerRadius: height / 2
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.14)
    }

    SoftGlow {
        hollow: true
        anchors.fill: glass
        offsetY: 3
        deviation: 2.8
        cornerRadius: height / 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    GlassShape {
        id: glass

        anchors.fill: parent
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.36
        bodyOpacity: 0.78
    }

    Text {
        id: label

        objectName: "mapHintText"
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: Theme.trackedFont(true, false, false, 11, Theme.Regular, 0.2)
        color: Qt.rgba(1, 1, 1, 0.9)
    }
}
