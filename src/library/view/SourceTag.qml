import QtQuick
import Velmorin.UI

// Where a label came from and how sure the labeller was ("name 88%", "you");
// pink when unsure or the user's own.
Text {
    id: root

    // {text, pink, user, blank} from the row.
    property var tag

    objectName: "sourceTag"
    text: tag ? tag.text : " "
    textFormat: Text.PlainText
    elide: Text.ElideRight
    color: !tag ? Qt.rgba(1, 1, 1, 0.32) : tag.user ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.9) : tag.pink ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.85) : Qt.rgba(1, 1, 1, 0.32)
    font: Theme.font(true, !(tag && tag.blank), false, 8.5, Theme.Regular)
}
