import QtQuick
import Velmorin.UI

// A button of the key's branch card: a capsule 24 pt tall, filled amber for
// the branch, quiet for the cancel; brighter under the pointer. The capsule
// is its hit area.
Item {
    id: button

    property string title
    property bool filled: false
    readonly property bool hovered: mouse.containsMouse

    signal clicked

    height: 24

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: button.filled ? Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, button.hovered ? 1 : 0.9) : Qt.rgba(1, 1, 1, button.hovered ? 0.14 : 0.06)
        outlineWidth: button.filled ? 0 : 1
        outlineColor: Qt.rgba(1, 1, 1, 0.25)
    }

    Text {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: button.title
        elide: Text.ElideRight
        font: Theme.font(true, false, false, 11.5, Theme.Semibold)
        color: button.filled ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, button.hovered ? 0.95 : 0.7)
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: button.clicked()
    }
}
