import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// A choice in the input or output list: a radio symbol and the device name.
Item {
    id: root

    property string text: ""
    property bool selected: false
    readonly property bool hovered: area.containsMouse

    signal activated

    height: 26

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Theme.whiteOpacity(root.hovered ? 0.07 : (root.selected ? 0.04 : 0))
    }

    Row {
        x: 10
        width: root.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Glyph {
            table: LaneGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            name: root.selected ? "largecircle.fill.circle" : "circle"
            color: root.selected ? Theme.red : Theme.whiteOpacity(0.35)
        }

        Text {
            width: parent.width - 21
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 12.5, Theme.Regular)
            color: Theme.whiteOpacity(root.selected ? 0.95 : 0.7)
            elide: Text.ElideMiddle
            maximumLineCount: 1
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
