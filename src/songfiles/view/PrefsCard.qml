import QtQuick
import Velmorin.UI
import Velmorin.SongFiles

// One card of the preferences window: a glass rounded rectangle, a header
// with its glyph and tracked title, then its rows.
Item {
    id: root

    property string symbol: ""
    property string title: ""
    default property alias rows: body.data

    implicitHeight: column.implicitHeight + 28

    GlassShape {
        anchors.fill: parent
        radius: 14
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.1
        shadow: false
        opacity: 0.55
    }

    Column {
        id: column

        x: 14
        y: 14
        width: root.width - 28
        spacing: 12

        Row {
            spacing: 8

            Glyph {
                table: SongFileGlyphs
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                name: root.symbol
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.8)
            }

            Text {
                objectName: "prefsCardTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: Qt.rgba(1, 1, 1, 0.72)
                font: Theme.trackedFont(false, false, false, 11, Theme.Regular, 1.6)
            }
        }

        Column {
            id: body

            width: parent.width
            spacing: 12
        }
    }
}
