import QtQuick
import Velmorin.SongMap

// The song map: the static layer in 1024-pt slices, scrolled to hold the
// playhead at 38 % of the width. The live overlay stacks above it and reads
// the layer's layout, scroll and full width for the same playhead position.
Item {
    id: root

    property QtObject client: null
    property bool motion: true
    readonly property StaticMapLayer staticLayer: staticLayer

    function follow() {
        if (root.client !== null)
            staticLayer.position = root.client.playheadBarAt(root.client.now());
    }

    clip: true

    StaticMapLayer {
        id: staticLayer

        objectName: "staticMapLayer"
        anchors.fill: parent
    }

    Binding {
        target: staticLayer
        property: "model"
        value: root.client !== null ? root.client.map : undefined
        when: root.client !== null
    }

    // The map follows the playhead while the surface animates.
    FrameAnimation {
        running: root.client !== null && root.motion && root.visible
        onTriggered: root.follow()
    }

    Connections {
        function onMapChanged() {
            root.follow();
        }

        target: root.client
    }

    Component.onCompleted: root.follow()
}
