import QtQuick
import Velmorin.UI
import Velmorin.Library

// An offline drive entry the engine reports that matches no known folder:
// its name, where it went and its path, faint and without buttons.
Item {
    id: root

    required property var entry

    objectName: "unmountedRow"
    implicitHeight: Math.max(30, texts.implicitHeight) + 12
    opacity: 0.75

    OutlinedRect {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.02)
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.05)
    }

    Item {
        id: badge

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Qt.rgba(1, 1, 1, 0.06)
        }

        Glyph {
            table: LibraryGlyphs
            anchors.centerIn: parent
            width: 15
            height: 15
            name: "externaldrive.badge.exclamationmark"
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }

    Column {
        id: texts

        // The row's spacing and the least flexible space (16) before the
        // row's padding.
        x: badge.x + badge.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - 8 - 16 - x)
        spacing: 2

        Text {
            width: parent.width
            text: root.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.6)
            font: Theme.font(true, false, false, 12.5, Theme.Medium)
        }

        Text {
            width: parent.width
            text: root.entry.pathLine
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.9)
            font: Theme.font(true, false, false, 10, Theme.Regular)
        }

        Text {
            width: parent.width
            text: root.entry.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.3)
            font: Theme.font(true, false, false, 10, Theme.Regular)
        }
    }
}
