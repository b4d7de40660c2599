import QtQuick
import Velmorin.UI
import Velmorin.Summon

// One row of the intent menu: symbol, title and detail; lit while
// highlighted (the pointer on it, or the menu's keys).
Item {
    id: row

    property string symbol: ""
    property string title: ""
    property string detail: ""
    property bool highlighted: hover.hovered

    signal activated
    // The pointer came onto the row (true) or left it.
    signal pointed(bool inside)

    height: 38

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: row.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Glyph {
            table: SummonGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 12
            name: row.symbol
            color: row.highlighted ? Theme.cyan : Qt.rgba(1, 1, 1, 0.6)
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                text: row.title
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 12.5, Theme.Medium)
                color: Qt.rgba(1, 1, 1, 0.9)
            }

            Text {
                text: row.detail
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Qt.rgba(1, 1, 1, 0.4)
            }
        }
    }

    HoverHandler {
        id: hover

        onHoveredChanged: row.pointed(hovered)
    }

    // The row keeps its press to itself: nothing under the menu sees it.
    ClickHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: row.activated()
    }
}
