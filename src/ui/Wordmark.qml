import QtQuick
import Velmorin.UI

// The product word, drawn: "Velmo" upright and "rin" slanted, in the display
// face, tracked by 5% of the size.
Row {
    id: root

    property real size: 30
    property int weight: Theme.Light
    property real markOpacity: 1

    spacing: 0
    baselineOffset: head.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: "Velmorin"

    Text {
        id: head

        text: "Velmo"
        color: Qt.rgba(1, 1, 1, root.markOpacity)
        font: Theme.trackedFont(false, false, false, root.size, root.weight, root.size * 0.05)
        Accessible.ignored: true
    }

    Text {
        anchors.baseline: head.baseline
        text: "rin"
        color: Qt.rgba(1, 1, 1, root.markOpacity)
        font: Theme.trackedFont(false, false, true, root.size, root.weight, root.size * 0.05)
        Accessible.ignored: true
    }
}
