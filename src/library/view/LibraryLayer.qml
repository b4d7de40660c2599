import QtQuick
import Velmorin.UI
import Velmorin.Library

// Places the Library panel in the window: 18 pt in from the sides, 40 from
// the top and 12 from the bottom. It comes in from the top edge while fading
// in and leaves the same way. The margins stay open to the dim beneath.
Item {
    id: root

    required property LibraryModel library
    property bool shown: false
    property bool motion: true
    readonly property alias panel: panel

    objectName: "libraryLayer"
    visible: panel.opacity > 0

    LibraryPanel {
        id: panel

        objectName: "libraryPanel"
        x: 18
        y: root.shown ? 40 : 40 - 60
        width: root.width - 36
        height: root.height - 52
        library: root.library
        motion: root.motion
        opacity: root.shown ? 1 : 0
        // Leaving, its controls do nothing more: the pointer passes to the
        // dim beneath, which keeps it until both have faded out.
        enabled: root.shown

        Behavior on y  {
            ResponseSpring {
                response: 0.42
                dampingFraction: 0.88
            }
        }

        Behavior on opacity  {
            ResponseSpring {
                response: 0.42
                dampingFraction: 0.88
            }
        }
    }
}
