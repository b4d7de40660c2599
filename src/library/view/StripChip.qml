import QtQuick
import Velmorin.UI
import Velmorin.Library

// One role of a relabel strip: the role upper-cased on a capsule of its lane
// colour, filled when it is the current role. The capsule is its hit area.
Item {
    id: root

    property string role: ""
    property bool current: false
    readonly property color roleColor: Theme.laneColor(role)

    signal action

    function tinted(opacity) {
        return Qt.rgba(roleColor.r, roleColor.g, roleColor.b, opacity);
    }

    objectName: "stripChip"
    width: label.implicitWidth + 14
    height: 19
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: root.tinted(root.current ? 0.9 : hover.hovered ? 0.2 : 0.07)
        outlineWidth: 1
        outlineColor: root.tinted(hover.hovered ? 0.7 : 0.3)
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: root.role.toUpperCase()
        textFormat: Text.PlainText
        color: root.current ? Qt.rgba(0, 0, 0, 0.85) : root.tinted(hover.hovered ? 1 : 0.8)
        font: Theme.trackedFont(true, false, false, 9, Theme.Semibold, 0.5)
    }

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }

    ClickHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.action()
    }
}
