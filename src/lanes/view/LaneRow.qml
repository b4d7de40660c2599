import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// One row above the recording row: a lane (channel strip, then its badges),
// a take (strip, toggle, key and stretch badges, remove button) or an empty
// placeholder slot. `row` is the panel's record of the row.
Item {
    id: root

    property EngineClient client: null
    property LanesPanel panel: null
    property Mixer mixer: null
    property var row: ({})
    property real rowH: 28
    property real stripWidth: 196
    property bool compact: false
    // Seams for the play surface's badges: BarsBadge { bars; compact } and
    // AtmosLaneCaption { fallbackName; rowH; room }.
    property Component barsBadge: null
    property Component atmosCaption: null
    readonly property string kind: row.kind || "placeholder"
    readonly property bool isLane: kind === "lane" || kind === "take"
    readonly property bool small: rowH < 30

    height: rowH
    objectName: "row-" + (row.rowId || "")

    DashedOutline {
        visible: root.kind === "placeholder"
        width: 196
        height: root.rowH
        radius: 9
        dashOn: 3
        dashOff: 4
        color: Theme.whiteOpacity(0.035)
    }

    ChannelStrip {
        visible: root.isLane
        width: root.stripWidth
        mixer: root.mixer
        row: root.row
        rowH: root.rowH
        compact: root.compact
    }

    // Take controls.
    Item {
        visible: root.kind === "take"
        x: root.stripWidth
        width: root.width - root.stripWidth
        height: root.rowH

        TakeToggle {
            id: toggle

            objectName: "toggle-" + (root.row.role || "")
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            client: root.client
            row: root.row
            rowH: root.rowH
            onClicked: root.panel.toggleActive(root.row.role)
        }

        // The key badge keeps 8 from the toggle, the stretch badge 6 from
        // what comes before it.
        Row {
            id: badges

            x: 12 + 68 + (root.row.showKey === true ? 8 : 6)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            opacity: root.row.active !== false ? 1 : 0.55

            // Left of the remove button (and its HOLD label): the key badge
            // keeps out of it.
            KeyBadge {
                objectName: "keyBadge-" + (root.row.role || "")
                visible: root.row.showKey === true
                anchors.verticalCenter: parent.verticalCenter
                row: root.row
                compact: root.small
                room: removeButton.x - 6 - badges.x - (stretched.visible ? stretched.width + badges.spacing : 0)
            }

            StretchedBadge {
                id: stretched

                objectName: "stretched-" + (root.row.role || "")
                visible: root.row.stretched === true
                anchors.verticalCenter: parent.verticalCenter
                help: root.row.stretchHelp || ""
                compact: root.small
            }
        }

        RemoveTakeButton {
            id: removeButton

            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            client: root.client
            row: root.row
            size: Math.min(root.rowH - 4, 20)
            onRemoveRequested: root.panel.removeTake(root.row.role)
        }
    }

    // The atmosphere lane's caption, or another lane's badges.
    Loader {
        active: root.kind === "lane" && root.row.atmos === true && root.atmosCaption !== null
        x: root.stripWidth + 12
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.atmosCaption
        onLoaded: {
            item.fallbackName = Qt.binding(() => root.row.name || "");
            item.rowH = Qt.binding(() => root.rowH);
            // Inside the row, 12 from its end like from its strip.
            item.room = Qt.binding(() => root.width - root.stripWidth - 24);
        }
    }

    Row {
        visible: root.kind === "lane" && root.row.atmos !== true
        x: root.stripWidth + 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Loader {
            active: (root.row.bars || 0) >= 16 && root.barsBadge !== null
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.barsBadge
            onLoaded: {
                item.bars = Qt.binding(() => root.row.bars || 16);
                item.compact = Qt.binding(() => root.small);
            }
        }

        StretchedBadge {
            objectName: "stretched-" + (root.row.role || "")
            visible: root.row.stretched === true
            anchors.verticalCenter: parent.verticalCenter
            help: root.row.stretchHelp || ""
            compact: root.small
        }
    }
}
