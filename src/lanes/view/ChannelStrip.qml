import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The start of every lane row: the fader pill with the lane's name, the gain
// (unless compact), the meter slot (the meters layer draws there), M and S.
Item {
    id: root

    property Mixer mixer: null
    property var row: ({})
    property real rowH: 28
    property bool compact: false
    readonly property string role: row.role || ""
    readonly property real meterH: Math.max(rowH - 8, 14)
    readonly property real buttonH: Math.min(rowH - 4, 22)

    height: rowH

    FaderPill {
        id: fader

        objectName: "fader-" + root.role
        x: 0
        width: root.width - (root.compact ? 0 : 34) - 15 - 19 - 22
        height: root.rowH
        role: root.role
        gainDb: root.row.gainDb || 0
        defaultDb: root.row.defaultDb || 0
        color: root.row.laneColor || "grey"
        rowH: root.rowH
        audible: root.row.audible !== false
        mixable: root.row.enabled === true
        active: root.row.active !== false
        compact: root.compact
        onChangeRequested: db => {
            if (root.mixer)
                root.mixer.setGain(root.role, db);
        }
        onResetRequested: {
            if (root.mixer)
                root.mixer.resetGain(root.role);
        }

        ChromeToolTip {
            hovered: fader.hovered && !fader.dragging
            text: root.row.faderHelp || ""
        }
    }

    Text {
        objectName: "gain-" + root.role
        visible: !root.compact
        x: fader.width
        width: 34
        height: root.rowH
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        text: root.row.gainText || ""
        textFormat: Text.PlainText
        font: Theme.font(true, true, false, Math.min(Math.max(0.34 * root.rowH, 9.5), 11), Theme.Medium)
        color: Theme.whiteOpacity(root.row.audible !== false ? 0.72 : 0.35)
    }

    // The meter slot: 5 wide with 5 either side; its help covers the padding.
    Item {
        id: meterSlot

        x: fader.width + (root.compact ? 0 : 34)
        width: 15
        height: root.rowH

        HoverHandler {
            id: meterHover
        }

        ChromeToolTip {
            hovered: meterHover.hovered
            text: "Post-fader level"
        }
    }

    MSButton {
        objectName: "mute-" + root.role
        x: meterSlot.x + 15
        anchors.verticalCenter: parent.verticalCenter
        label: "M"
        on: root.row.mute === true
        color: Theme.aqua
        h: root.buttonH
        help: root.row.muteHelp || ""
        onClicked: {
            if (root.mixer)
                root.mixer.toggleMute(root.role);
        }
    }

    MSButton {
        objectName: "solo-" + root.role
        x: meterSlot.x + 15 + 19 + 3
        anchors.verticalCenter: parent.verticalCenter
        label: "S"
        on: root.row.solo === true
        color: Theme.pink
        h: root.buttonH
        help: root.row.soloHelp || ""
        onClicked: {
            if (root.mixer)
                root.mixer.toggleSolo(root.role);
        }
    }
}
