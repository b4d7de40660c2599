import QtQuick
import Velmorin.UI
import Velmorin.Library

// The frame of every Library card: a 30 pt heading (glyph, tracked title and
// the card's accessory on the right) over an aqua rule, and the content below
// inset by `padding`, in a rounded card with a lit top edge and a shadow.
// Children go into the content; `accessory` takes the heading's items.
Item {
    id: root

    property string title: ""
    property string symbol: ""
    property real padding: 10
    default property alias content: body.data
    property alias accessory: accessoryRow.data
    // The content's height, for content that fills it.
    readonly property alias bodyHeight: body.height

    SoftGlow {
        hollow: true
        anchors.fill: parent
        cornerRadius: 14
        deviation: 4.2
        offsetY: 6
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    PanelFill {
        anchors.fill: parent
        kind: "card"
    }

    Item {
        id: heading

        x: 0
        y: 0
        width: parent.width
        height: 30

        Glyph {
            id: glyph
            table: LibraryGlyphs

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 12
            name: root.symbol
            color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.8)
        }

        Text {
            objectName: "libCardTitle"
            x: glyph.x + glyph.width + 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.84)
            font: Theme.trackedFont(false, false, false, 12.5, Theme.Regular, 1.2)
        }

        Row {
            id: accessoryRow

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }

    Item {
        id: body

        x: root.padding
        y: 31 + root.padding
        width: parent.width - 2 * root.padding
        height: parent.height - 31 - 2 * root.padding
    }
}
