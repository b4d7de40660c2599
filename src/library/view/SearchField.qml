import QtQuick
import Velmorin.UI
import Velmorin.Library

// The search pill: a magnifier, the text (with its prompt while empty) and a
// clear symbol while there is text. Each edit reports the new text; Return
// commits at once.
Item {
    id: root

    property string text: ""

    signal edited(string value)
    signal commit

    implicitWidth: Math.min(230, Math.max(150, Math.max(input.contentWidth, prompt.implicitWidth) + 9 + 11 + 6 + 9 + (clearSymbol.visible ? 16 : 0)))
    width: implicitWidth
    height: 24

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.3)
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.1)
    }

    Glyph {
        id: glass
        table: LibraryGlyphs

        x: 9
        anchors.verticalCenter: parent.verticalCenter
        width: 11
        height: 11
        name: "magnifyingglass"
        color: Qt.rgba(1, 1, 1, 0.45)
    }

    TextInput {
        id: input

        objectName: "searchInput"
        x: glass.x + glass.width + 6
        width: parent.width - x - (clearSymbol.visible ? clearSymbol.width + 6 : 0) - 9
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        text: root.text
        color: Qt.rgba(1, 1, 1, 0.9)
        selectionColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.4)
        font: Theme.font(true, false, false, 11.5, Theme.Regular)
        onTextEdited: root.edited(text)
        onAccepted: root.commit()

        Text {
            id: prompt

            anchors.verticalCenter: parent.verticalCenter
            visible: input.text === ""
            text: "search names and packs"
            color: Qt.rgba(1, 1, 1, 0.3)
            font: input.font
        }
    }

    Glyph {
        id: clearSymbol
        table: LibraryGlyphs

        objectName: "searchClear"
        anchors.right: parent.right
        anchors.rightMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text !== ""
        width: 10
        height: 10
        name: "xmark.circle.fill"
        color: Qt.rgba(1, 1, 1, 0.4)

        ClickHandler {
            onTapped: root.edited("")
        }
    }
}
