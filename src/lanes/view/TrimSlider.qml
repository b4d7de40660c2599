import QtQuick
import Velmorin.UI

// The latency trim's small slider, tinted amber: a thin track filled up to
// the knob. A press on the knob takes it where it is; a press beside it
// moves it to the pointer. It reports the values a drag passes through and
// the drag's end, or that the press was taken away (a popup, the window
// losing focus); it keeps no value of its own and takes no keys.
Item {
    id: root

    property real from: -100
    property real to: 100
    // The shown value.
    property real value: 0
    readonly property bool pressed: area.pressed
    readonly property real knob: 12
    readonly property real span: Math.max(width - knob, 1)
    readonly property real position: (Math.max(from, Math.min(to, value)) - from) / (to - from)

    // The value under the knob's centre at `x`.
    function valueAt(x: real): real {
        const p = Math.max(0, Math.min(1, (x - knob / 2) / span));
        return from + p * (to - from);
    }

    signal moved(real value)
    signal dragEnded
    signal dragCanceled

    implicitWidth: 120
    implicitHeight: 16

    Rectangle {
        x: root.knob / 2
        anchors.verticalCenter: parent.verticalCenter
        width: root.span
        height: 3
        radius: 1.5
        color: Theme.whiteOpacity(0.14)
    }

    Rectangle {
        objectName: "trimFill"
        x: root.knob / 2
        anchors.verticalCenter: parent.verticalCenter
        width: root.position * root.span
        height: 3
        radius: 1.5
        color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.85)
    }

    SoftGlow {
        anchors.fill: knobShape
        offsetY: 0.5
        deviation: 0.7
        cornerRadius: root.knob / 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Rectangle {
        id: knobShape

        objectName: "trimKnob"
        x: root.position * root.span
        anchors.verticalCenter: parent.verticalCenter
        width: root.knob
        height: root.knob
        radius: root.knob / 2
        color: Theme.amber
    }

    MouseArea {
        id: area

        // Where on the knob it was taken, so that it does not jump.
        property real grab: 0

        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            const centre = knobShape.x + root.knob / 2;
            if (Math.abs(mouse.x - centre) <= root.knob / 2) {
                grab = mouse.x - centre;
            } else {
                grab = 0;
                root.moved(root.valueAt(mouse.x));
            }
        }
        onPositionChanged: mouse => root.moved(root.valueAt(mouse.x - grab))
        onReleased: root.dragEnded()
        onCanceled: root.dragCanceled()
    }
}
