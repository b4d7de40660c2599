import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The vocal space switch: shows whether the engine leaves room for a voice;
// a click switches it, Alt-, Meta- or right-click makes it automatic. The
// capsule is its hit area.
Item {
    id: root

    property VocalSpace vocalSpace: null
    property bool wide: false
    property bool stacked: false
    readonly property bool present: vocalSpace !== null && vocalSpace.present
    readonly property bool on: present && vocalSpace.on
    readonly property bool automatic: !present || vocalSpace.automatic
    readonly property real dip: present ? LanesText.vocalSpaceDip(vocalSpace.dipActive, vocalSpace.dipDb) : 0
    readonly property bool hovered: area.containsMouse
    readonly property real padH: wide ? 14 : 9
    readonly property real padV: wide ? 6 : 4

    implicitWidth: wide ? 200 : (stacked ? 116 : 142)
    implicitHeight: line.height + 2 * padV
    opacity: present ? 1 : 0.45

    // Around the capsule only: its fill is a faint tint.
    SoftGlow {
        objectName: "vocalSpaceGlow"
        anchors.fill: capsule
        hollow: true
        visible: root.on
        deviation: 3.5
        cornerRadius: capsule.radius
        color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.35)
    }

    OutlinedRect {
        id: capsule

        anchors.fill: parent
        radius: height / 2
        color: root.on ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.1) : Theme.whiteOpacity(0.03)
        outlineWidth: root.on ? 1.3 : 1
        outlineColor: root.on ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.95) : Theme.whiteOpacity(root.hovered ? 0.3 : 0.16)
    }

    Row {
        id: line

        x: root.padH
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Glyph {
            table: LaneGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: (root.wide ? 11 : 9) * 1.3
            height: width
            name: "waveform.and.mic"
            weight: 1.2
            color: root.on ? Theme.pink : Theme.whiteOpacity(0.4)
        }

        Column {
            visible: root.stacked
            anchors.verticalCenter: parent.verticalCenter

            Text {
                text: "VOCAL SPACE"
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 8.5, Theme.Semibold, 0.8)
                color: Theme.whiteOpacity(root.on ? 0.95 : 0.5)
            }

            Text {
                text: root.automatic ? "AUTO" : (root.on ? "ON" : "OFF")
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 7, Theme.Bold, 0.6)
                color: Theme.whiteOpacity(root.on ? 0.6 : 0.35)
            }
        }

        Text {
            visible: !root.stacked
            anchors.verticalCenter: parent.verticalCenter
            text: "VOCAL SPACE"
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, root.wide ? 11 : 8.5, Theme.Semibold, 0.8)
            color: Theme.whiteOpacity(root.on ? 0.95 : 0.5)
        }

        Text {
            visible: !root.stacked && root.automatic
            anchors.verticalCenter: parent.verticalCenter
            text: "AUTO"
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, root.wide ? 8.5 : 7, Theme.Bold, 0.6)
            color: Theme.whiteOpacity(root.on ? 0.6 : 0.35)
        }

        // The dip dot, glowing as strongly as the voice is given room.
        Item {
            visible: root.on
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5

            SoftGlow {
                objectName: "dipGlow"
                anchors.fill: parent
                hollow: true
                deviation: 1.05
                cornerRadius: 2.5
                color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, root.dip)
            }

            Rectangle {
                objectName: "dipDot"
                anchors.fill: parent
                radius: 2.5
                color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.25 + 0.75 * root.dip)
            }
        }
    }

    MouseArea {
        id: area

        objectName: "vocalSpaceArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: mouse => {
            if (root.vocalSpace === null)
                return;
            // Window managers take Alt with the mouse: Meta and the right
            // button ask for automatic too.
            const automatic = mouse.button === Qt.RightButton || (mouse.modifiers & (Qt.AltModifier | Qt.MetaModifier));
            if (automatic)
                root.vocalSpace.setVocalSpaceValue(null);
            else
                root.vocalSpace.setVocalSpaceValue(root.present ? !root.vocalSpace.on : true);
        }
    }

    ChromeToolTip {
        hovered: root.hovered
        text: LanesText.vocalSpaceHelp(root.present, root.on, root.automatic)
    }
}
