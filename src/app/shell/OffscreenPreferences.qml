import QtQuick
import Velmorin.UI
import Velmorin.SongFiles

// The preferences pane for a picture (the test hooks' preferences render): a
// window that never shows, holding a pane of its own over the shared
// preferences, drawn at `pixelScale` pixels per point. Whoever makes it gives
// it the preferences, the scorer's rows and the scale, sizes it to the pane
// times the scale and grabs it once.
Window {
    id: root

    property alias preferences: pane.preferences
    property alias scorerRows: pane.scorerRows
    property real pixelScale: 2
    // The pane's own size, in points, at its ideal height.
    readonly property size paneSize: Qt.size(pane.implicitWidth, pane.implicitHeight)

    color: Theme.ink

    PreferencesPane {
        id: pane

        width: implicitWidth
        height: implicitHeight
        scale: root.pixelScale
        transformOrigin: Item.TopLeft
    }
}
