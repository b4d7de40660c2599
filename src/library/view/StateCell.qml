import QtQuick
import Velmorin.UI
import Velmorin.Library

// A row's readiness: the evidence its labels were heard from, or, for a file
// the user has corrected, a YOU badge and a revert button; at the trailing
// edge a dot whose colour and tooltip say whether it can play on the keys.
Item {
    id: root

    required property LibraryModel library
    property var fileId
    property bool you: false
    property var evidenceTags: []
    property string overrideSummary: ""
    property string tone: "ready"
    property string stateText: ""
    // The pointer is over the YOU badge, the revert button or the dot, each
    // with help of its own that shows instead of the row's.
    readonly property bool hovered: youHover.hovered || revertHover.hovered || dotHover.hovered

    height: 20

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        visible: root.you

        Item {
            objectName: "youBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: youText.implicitWidth + 10
            height: 15

            Rectangle {
                anchors.fill: parent
                anchors.margins: -1.5
                radius: height / 2
                color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.25)
            }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.85)
            }

            Text {
                id: youText

                anchors.centerIn: parent
                text: "YOU"
                color: "white"
                font: Theme.trackedFont(true, false, false, 8.5, Theme.Bold, 0.6)
            }

            HoverHandler {
                id: youHover
            }

            RowTip {
                hovered: youHover.hovered
                text: "You changed this file's labels: " + root.overrideSummary
            }
        }

        // The circle is the button; beside it, the row's own tap plays.
        Item {
            objectName: "revertButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            containmentMask: HitShape {
                shape: HitShape.Circle
            }

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.07)
            }

            Glyph {
                table: LibraryGlyphs
                anchors.centerIn: parent
                width: 10
                height: 10
                weight: 1.3
                name: "arrow.uturn.backward"
                color: Qt.rgba(1, 1, 1, 0.65)
            }

            HoverHandler {
                id: revertHover
            }

            ClickHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.library.requests.clearOverride(root.fileId)
            }

            RowTip {
                hovered: revertHover.hovered
                text: "Revert to what Velmorin heard"
            }
        }
    }

    // The tags stand before the dot, whole: those that would reach it give
    // way, the last first; a first tag wider than all the room is cut.
    readonly property real tagRoom: width - dot.width - 6
    readonly property int tagsFitting: TextFit.fitting(tagRoom, [tag0.naturalWidth, tag1.naturalWidth, tag2.naturalWidth].slice(0, evidenceTags.length), 3)

    // A capsule for one tag, an empty one too (evidence without a source).
    component EvidenceTag: Item {
        property string tagText
        property real room
        readonly property real naturalWidth: label.implicitWidth + 7

        objectName: "evidenceTag"
        width: Math.min(naturalWidth, room)
        height: 13

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.15)
        }

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            x: 3.5
            width: parent.width - 7
            horizontalAlignment: Text.AlignHCenter
            text: parent.tagText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.trackedFont(true, false, false, 7.5, Theme.Semibold, 0.2)
        }
    }

    // Three slots, made once with the row: a row reused for another file
    // only changes their texts.
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        visible: !root.you

        EvidenceTag {
            id: tag0

            tagText: root.evidenceTags.length > 0 ? root.evidenceTags[0] : ""
            room: root.tagRoom
            visible: root.evidenceTags.length > 0
        }

        EvidenceTag {
            id: tag1

            tagText: root.evidenceTags.length > 1 ? root.evidenceTags[1] : ""
            room: root.tagRoom
            visible: root.tagsFitting > 1
        }

        EvidenceTag {
            id: tag2

            tagText: root.evidenceTags.length > 2 ? root.evidenceTags[2] : ""
            room: root.tagRoom
            visible: root.tagsFitting > 2
        }
    }

    Rectangle {
        id: dot

        objectName: "stateDot"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        radius: 2.5
        color: root.tone === "offline" ? Qt.rgba(1, 1, 1, 0.22) : root.tone === "ready" ? Theme.aqua : Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.7)

        Item {
            anchors.centerIn: parent
            width: 14
            height: 14

            HoverHandler {
                id: dotHover
            }

            RowTip {
                hovered: dotHover.hovered
                text: root.stateText
            }
        }
    }
}
