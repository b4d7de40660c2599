import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The input panel over the whole window while the recorder's inputPanelOpen
// is set and the YOU header is on screen: flush with the header's left edge,
// its bottom 10 pt above the header, following the header as the window's
// layout moves it, and kept inside the layer (its list scrolls when the room
// above the header is short). A click outside the panel closes it.
Item {
    id: root

    property EngineClient client: null
    property Recorder recorder: null
    property Devices devices: null
    // The recording mock runs: an empty input list is then no fault.
    property bool mockOn: false
    // The YOU header.
    property Item anchorItem: null
    readonly property bool shown: recorder !== null && recorder.inputPanelOpen && anchorItem !== null
    // The panel's room: its frame against the header, inside the layer.
    readonly property rect frame: PopoverPlace.above(anchor.rect, Qt.size(width, height), Qt.size(300, panelLoader.item ? (panelLoader.item as InputPanel).naturalHeight : 0), 10, 8)

    // Closes through the setter only when open; a closed flag is left alone.
    function close() {
        if (root.recorder && root.recorder.inputPanelOpen)
            root.recorder.inputPanelOpen = false;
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
            duration: 150
            easing.type: Easing.OutQuad
        }
    }

    // Over the whole window the layer takes the pointer, its hover and its
    // cursor too, from what lies beneath, also while it fades out: the rest
    // of a double click that closed it does not reach the lanes below.
    MouseArea {
        objectName: "inputDim"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        // A second click soon after the first arrives as a double click.
        onClicked: root.close()
        onDoubleClicked: root.close()
    }

    // The panel is made as it opens and stays through its fade out; gone,
    // it drops an unsent trim. The marked lines read ids outside the
    // component, which Qt 6.4's lint flags.
    Loader {
        id: panelLoader

        active: leaving.present
        x: root.frame.x
        y: root.frame.y

        sourceComponent: InputPanel {
            objectName: "inputPanel"
            client: root.client // qmllint disable unqualified
            recorder: root.recorder // qmllint disable unqualified
            devices: root.devices // qmllint disable unqualified
            mockOn: root.mockOn // qmllint disable unqualified
            maxHeight: root.frame.height // qmllint disable unqualified
        }
    }

    // Fading out, neither the panel nor the dim acts on the pointer.
    LeavingGuard {
        id: leaving

        shown: root.shown
    }
}
