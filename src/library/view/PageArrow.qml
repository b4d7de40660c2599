import QtQuick
import Velmorin.UI
import Velmorin.Library

// A page arrow of the BROWSE card's heading: a chevron on a faint circle,
// dimmed and inert while it cannot turn. The circle takes the taps.
Item {
    id: root

    property string symbol: "chevron.left"
    property bool usable: true

    signal action

    width: 20
    height: 20
    containmentMask: HitShape {
        shape: HitShape.Circle
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.usable ? 0.06 : 0)
    }

    Glyph {
        table: LibraryGlyphs
        anchors.centerIn: parent
        width: 10
        height: 10
        name: root.symbol
        weight: 1.3
        color: Qt.rgba(1, 1, 1, root.usable ? 0.75 : 0.2)
    }

    ClickHandler {
        onTapped: {
            if (root.usable)
                root.action();
        }
    }
}
