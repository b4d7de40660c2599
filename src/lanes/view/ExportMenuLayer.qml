import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The export menu over the whole window while `open` (the window's state) is
// set and the EXPORT button is on screen: centred under the button, 8 pt
// below it, inside the window. A click outside the menu, or a choice in it,
// asks to close it.
Item {
    id: root

    property EngineClient client: null
    property ClientLink link: null
    property bool open: false
    // The EXPORT button.
    property Item anchorItem: null
    readonly property bool shown: open && anchorItem !== null
    // The menu's place under the button, following it as the window's layout
    // moves it and kept inside the layer.
    readonly property rect frame: PopoverPlace.below(anchor.rect, Qt.size(width, height), Qt.size(menu.width, menu.height), 8, 8)

    signal closeRequested

    // Asks only when open; a closed menu is left alone.
    function close() {
        if (root.open)
            root.closeRequested();
    }

    visible: shown || opacity > 0

    PopoverAnchor {
        id: anchor

        item: root.anchorItem
        space: root
    }
    opacity: shown ? 1 : 0

    Behavior on opacity  {
        NumberAnimation {
            duration: 120
            easing.type: Easing.OutQuad
        }
    }

    // Over the whole window the layer takes the pointer, its hover and its
    // cursor too, from what lies beneath, also while it fades out: the rest
    // of a double click that closed it does not reach the song below.
    MouseArea {
        objectName: "exportDim"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        // A second click soon after the first arrives as a double click.
        onClicked: root.close()
        onDoubleClicked: root.close()
    }

    ExportMenu {
        id: menu

        objectName: "exportMenu"
        holdsKeys: root.shown
        x: root.frame.x
        y: root.frame.y
        client: root.client
        link: root.link
        onExportStarted: root.close()
    }

    // A menu that is closing offers nothing, and its dim closes nothing.
    LeavingGuard {
        shown: root.shown
    }
}
