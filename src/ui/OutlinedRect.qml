import QtQuick

// A rectangle (or capsule) whose outline lies inside its edge on its own
// fill: a translucent outline shows the fill under it, not what lies behind
// the shape (a plain Rectangle's border leaves its fill out from under the
// border). Over a plain fill the border takes the outline's colour laid over
// the fill's, which is the same picture; a translucent outline over a
// gradient is drawn as an outline of its own over the rectangle.
Rectangle {
    id: root

    property real outlineWidth: 1
    property color outlineColor: "transparent"
    // Whether the fill is a gradient (as the rectangle is made; the
    // gradient property tells no change).
    property bool filledByGradient: false
    readonly property bool outlineOverGradient: filledByGradient && outlineColor.a > 0 && outlineColor.a < 1

    // `top` laid over `under`.
    function over(top: color, under: color): color {
        const a = top.a + under.a * (1 - top.a);
        if (a <= 0)
            return Qt.rgba(0, 0, 0, 0);
        const mix = (t, u) => (t * top.a + u * under.a * (1 - top.a)) / a;
        return Qt.rgba(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a);
    }

    border.width: outlineOverGradient ? 0 : outlineWidth
    border.color: filledByGradient ? outlineColor : over(outlineColor, color)
    Component.onCompleted: filledByGradient = !!gradient

    Rectangle {
        z: 1
        anchors.fill: parent
        visible: root.outlineOverGradient
        radius: root.radius
        color: "transparent"
        border.width: root.outlineWidth
        border.color: root.outlineColor
    }
}
