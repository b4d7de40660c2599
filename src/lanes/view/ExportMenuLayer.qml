import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The export menu over the whole window while `open` (the window's state) is
// set and the EXPORT button is on screen: centred under the button, 8 pt
// below it. A click outside the menu, or a choice in it, asks to close it.
Item {
    id: root

    property EngineClient client: null
    property ClientLink link: null
    property bool open: false
    // The EXPORT button.
    property Item anchorItem: null
    readonly property bool shown: open && anchorItem !== null
    // Where the anchor is now: taken again each time the layer shows and when
    // it changes size (a mapping is not followed by itself as the layout
    // moves the anchor).
    readonly property rect anchorRect: visible && anchorItem && width > 0 && height > 0 ? anchorItem.mapToItem(root, 0, 0, anchorItem.width, anchorItem.height) : Qt.rect(0, 0, 0, 0)

    signal closeRequested

    // Asks only when open; a closed menu is left alone.
    function close() {
        if (root.open)
            root.closeRequested();
    }

    visible: shown || opacity > 0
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

    // A menu that is closing offers nothing.
    ExportMenu {
        objectName: "exportMenu"
        enabled: root.shown
        x: root.anchorRect.x + root.anchorRect.width / 2 - 132
        y: root.anchorRect.y + root.anchorRect.height + 8
        client: root.client
        link: root.link
        onExportStarted: root.close()
    }
}
