import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// START/STOP of a take lane: switches it at the next bar line; while the
// switch waits, the ring counts the beats to the bar. The capsule is its hit
// area.
Item {
    id: root

    property EngineClient client: null
    property var row: ({})
    property real rowH: 28
    readonly property bool pending: row.pending === true
    readonly property bool active: row.active !== false
    readonly property color tone: pending ? Theme.cyan : (active ? Theme.pink : "white")
    readonly property real hT: Math.min(rowH - 2, 28)
    readonly property real ringSize: Math.max(hT - 6, 14)
    readonly property bool hovered: area.containsMouse

    signal clicked

    width: content.width + 11
    height: hT

    // The capsule's shadow: black at 0.5, blurred by 3, 2 down, around the
    // capsule (its glass lets what is under it show).
    SoftGlow {
        objectName: "toggleShadow-" + (root.row.role || "")
        anchors.fill: parent
        hollow: true
        offsetY: 2
        deviation: 1.5
        cornerRadius: height / 2
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    // Capsule background, its tint and border.
    Rectangle {
        anchors.fill: parent
        radius: height / 2

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(Theme.glassTop.r, Theme.glassTop.g, Theme.glassTop.b, 0.8)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.9)
            }
        }
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.pending ? 0.1 : (root.active ? 0.08 : 0))
        outlineWidth: 1
        outlineColor: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.hovered ? 0.7 : (root.pending ? 0.6 : 0.3))
    }

    Row {
        id: content

        x: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        TakeRing {
            id: ring

            objectName: "ring-" + (root.row.role || "")
            width: root.ringSize
            height: root.ringSize
            client: root.client
            pending: root.pending
            active: root.active
        }

        Text {
            objectName: "toggleWord-" + (root.row.role || "")
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.toggleWord || ""
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, Math.min(Math.max(0.34 * root.rowH, 8.5), 10), Theme.Semibold, 0.7)
            color: root.pending ? Theme.cyan : Theme.whiteOpacity(root.active ? 0.85 : 0.6)
            opacity: root.pending ? ring.pulse : 1
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: root.clicked()
    }

    ChromeToolTip {
        hovered: root.hovered
        text: root.row.toggleHelp || ""
    }
}
