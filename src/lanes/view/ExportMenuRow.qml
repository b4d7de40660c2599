import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// One choice of the export menu: a symbol, a title and a detail line.
Item {
    id: root

    property string symbol: ""
    property string title: ""
    property string detail: ""
    readonly property bool hovered: area.containsMouse
    // Lit: the pointer on it, or the menu's keys.
    property bool highlighted: hovered

    signal activated

    height: 40

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Theme.whiteOpacity(root.highlighted ? 0.08 : 0)
    }

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter

            Glyph {
                table: LaneGlyphs
                anchors.centerIn: parent
                width: 15
                height: 15
                name: root.symbol
                weight: 1.1
                color: root.highlighted ? Theme.teal : Theme.whiteOpacity(0.65)
            }
        }

        Column {
            spacing: 1
            anchors.verticalCenter: parent.verticalCenter

            Text {
                text: root.title
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 13, Theme.Medium)
                color: Theme.whiteOpacity(0.92)
            }

            Text {
                width: root.width - 48
                text: root.detail
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Theme.whiteOpacity(0.42)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
