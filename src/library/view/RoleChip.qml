import QtQuick
import Velmorin.UI
import Velmorin.Library

// A row's role: a capsule with a glowing dot, the role and a chevron, which
// opens or closes the row's role picker; under it, where the role came from.
Item {
    id: root

    required property LibraryModel library
    property var fileId
    property string role: "unknown"
    property string text: ""
    property string help: ""
    property var tag
    property bool open: false
    readonly property color chipColor: Theme.laneColor(role)
    // The pointer is over the capsule, whose help shows instead of the row's.
    readonly property bool hovered: chipHover.hovered

    function tinted(opacity) {
        return Qt.rgba(chipColor.r, chipColor.g, chipColor.b, opacity);
    }

    height: chip.height + 1 + sourceTag.height

    Item {
        id: chip

        objectName: "roleChip"
        // Never wider than the role column: a long role gives way.
        width: Math.min(chipRow.implicitWidth, Math.max(0, root.width - 14)) + 14
        height: 18
        // The capsule is the chip; beside it, the row's own tap plays.
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }

        OutlinedRect {
            anchors.fill: parent
            radius: height / 2
            color: root.tinted(root.open ? 0.22 : chipHover.hovered ? 0.16 : 0.1)
            outlineWidth: 1
            outlineColor: root.tinted(root.open ? 0.8 : chipHover.hovered ? 0.5 : 0.25)
        }

        Row {
            id: chipRow

            x: 7
            height: parent.height
            spacing: 4

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 5
                height: 5

                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: root.tinted(0.3)
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 2.5
                    color: root.chipColor
                }
            }

            Text {
                objectName: "roleChipText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, root.width - 14 - 5 - 7 - 2 * chipRow.spacing))
                elide: Text.ElideRight
                maximumLineCount: 1
                text: root.text
                textFormat: Text.PlainText
                color: root.tinted(0.95)
                font: Theme.trackedFont(true, false, false, 9.5, Theme.Semibold, 0.6)
            }

            Glyph {
                table: LibraryGlyphs
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                weight: 1.4
                name: "chevron.down"
                opacity: root.open || chipHover.hovered ? 0.8 : 0.35
                color: root.tinted(0.95)
            }
        }

        HoverHandler {
            id: chipHover

            cursorShape: Qt.PointingHandCursor
        }

        ClickHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.library.panel.togglePicker(root.fileId)
        }

        RowTip {
            hovered: chipHover.hovered
            text: root.help
        }
    }

    SourceTag {
        id: sourceTag

        y: chip.height + 1
        tag: root.tag
    }
}
