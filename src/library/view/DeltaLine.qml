import QtQuick
import Velmorin.UI
import Velmorin.Library

// The change line at the foot of the HEALTH card: one sentence on what the
// last report or scan changed, on a faint violet plate.
OutlinedRect {
    id: root

    property string text: ""

    objectName: "deltaLine"
    implicitHeight: Math.max(sentence.implicitHeight, 12) + 14
    height: implicitHeight
    radius: 9
    color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.05)
    outlineWidth: 1
    outlineColor: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.15)

    Glyph {
        id: clock
        table: LibraryGlyphs

        x: 10
        y: 7 + sentence.baselineOffset - 9
        width: 11
        height: 11
        name: "clock.arrow.circlepath"
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.8)
    }

    Text {
        id: sentence

        objectName: "deltaText"
        x: clock.x + clock.width + 7
        y: 7
        width: parent.width - x - 10
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Qt.rgba(1, 1, 1, 0.62)
        font: Theme.font(true, false, false, 11, Theme.Regular)
    }
}
