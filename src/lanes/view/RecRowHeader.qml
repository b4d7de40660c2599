import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The YOU header of the recording row: the lane the next take goes into; a
// click opens or closes the input panel above it.
Item {
    id: root

    property EngineClient client: null
    property Recorder recorder: null
    property string title: "YOU"
    property string help: ""
    property bool open: false
    property bool hasInput: false
    property bool recActive: false
    property bool first: true
    property real rowH: 28
    readonly property real r: Math.min(rowH / 2.6, 9)
    readonly property bool lit: recActive || first
    readonly property bool hovered: area.containsMouse
    readonly property bool lifted: hovered || open

    signal clicked

    RolePill {
        anchors.fill: parent
        visible: root.lit
        text: root.title
        color: Theme.pink
        mic: true
        size: Math.min(Math.max(0.42 * root.rowH, 10.5), 15)
        brighten: root.lifted ? 0.06 : 0
    }

    DashedOutline {
        anchors.fill: parent
        visible: !root.lit
        radius: root.r
        dashOn: 4
        dashOff: 3
        color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.55)
        fill: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, root.lifted ? 0.12 : 0.05)
    }

    Row {
        visible: !root.lit
        x: Math.min(0.32 * root.rowH, 12)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        opacity: root.lifted ? 1 : 0.8

        Glyph {
            table: LaneGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(0.36 * root.rowH, 11)
            height: width
            name: "plus"
            weight: 1.3
            color: Theme.pink
        }

        Glyph {
            table: LaneGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(0.36 * root.rowH, 11) * 1.15
            height: width
            name: "mic.fill"
            color: Theme.pink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, Math.min(Math.max(0.4 * root.rowH, 10.5), 14), Theme.Medium, 0.5)
            color: Theme.pink
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        LevelMeter {
            objectName: "recHeaderMeter"
            visible: root.hasInput
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: Math.min(Math.max(root.rowH - 8, 12), 22)
            client: root.client
            recorder: root.recorder
            horizontal: false
        }

        Glyph {
            table: LaneGlyphs
            objectName: "recHeaderChevron"
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            name: root.open ? "chevron.down" : "chevron.up"
            weight: 1.6
            color: Theme.whiteOpacity(root.open || root.hovered ? 0.95 : 0.6)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.r
        color: "transparent"
        visible: root.open || root.hovered
        border.width: 1
        border.color: Theme.whiteOpacity(root.open ? 0.55 : 0.3)
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    ChromeToolTip {
        hovered: root.hovered
        text: root.help
    }
}
