import QtQuick
import Velmorin.UI

// Glass behind a control: the painted glass body and, when `shadow` is on,
// its drop shadow (black at 0.45, blur 18, 10 pt down).
Item {
    id: root

    property real radius: height / 2
    property color tint: "white"
    property real tintAmount: 0
    property color edge: Theme.cyan
    property real edgeAmount: 0
    property bool shadow: false
    property real bodyOpacity: 0.62

    SoftGlow {
        hollow: true
        anchors.fill: glass
        visible: root.shadow
        cornerRadius: root.radius
        offsetY: 10
        deviation: 5.7
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    GlassShapeItem {
        id: glass

        anchors.fill: parent
        radius: root.radius
        tint: root.tint
        tintAmount: root.tintAmount
        edge: root.edge
        edgeAmount: root.edgeAmount
        bodyOpacity: root.bodyOpacity
    }
}
