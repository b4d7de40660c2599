import QtQuick
import Velmorin.UI

// The glass of a panel, placed behind it (anchors.fill the panel, z below):
// a rounded rectangle with a faint cyan rim.
GlassShape {
    property real cornerRadius: 16

    radius: cornerRadius
    edge: Theme.cyan
    edgeAmount: 0.06
    bodyOpacity: 0.62
}
