import QtQuick
import Velmorin.UI

// A browser row's tooltip, made only once the pointer has rested over its
// parent: a page of rows carries several per row and makes none of them
// until one is hovered, and rows passing under the pointer while the list
// scrolls make none either. Place it in the item it explains (not in a
// positioner). It shows as a chrome tooltip does, 0.7 s into the rest.
Loader {
    id: root

    property bool hovered: false
    property string text: ""

    anchors.fill: parent
    property bool rested: false

    active: hovered && rested

    onHoveredChanged: {
        rested = false;
        if (hovered)
            rest.restart();
        else
            rest.stop();
    }

    Timer {
        id: rest

        interval: 500
        onTriggered: root.rested = true
    }

    sourceComponent: Item {
        ChromeToolTip {
            hovered: root.hovered // qmllint disable unqualified
            text: root.text // qmllint disable unqualified
            delay: 200
        }
    }
}
