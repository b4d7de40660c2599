import QtQuick

// A rectangle (or capsule) whose outline lies inside its edge on its own
// fill, over whatever the rectangle holds: a translucent outline shows the
// fill under it, not what lies behind the shape (a plain Rectangle's border
// leaves its fill out from under the border).
Rectangle {
    id: root

    property real outlineWidth: 1
    property color outlineColor: "transparent"

    Rectangle {
        z: 1
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.outlineWidth
        border.color: root.outlineColor
    }
}
