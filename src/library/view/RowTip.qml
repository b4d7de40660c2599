import QtQuick
import Velmorin.UI

// A browser row's tooltip, made only while the pointer is over its parent:
// a page of rows carries several per row and makes none of them until one
// is hovered. Place it in the item it explains (not in a positioner).
Loader {
    id: root

    property bool hovered: false
    property string text: ""

    anchors.fill: parent
    active: hovered

    sourceComponent: Item {
        ChromeToolTip {
            hovered: root.hovered
            text: root.text
        }
    }
}
