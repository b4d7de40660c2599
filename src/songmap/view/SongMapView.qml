import QtQuick
import Velmorin.UI
import Velmorin.SongMap

// The song map: the static layer in 1024-pt slices, scrolled to hold the
// playhead at 38 % of the width. The live overlay stacks above it and reads
// the layer's layout, scroll and full width for the same playhead position.
// A client without a song map (or none yet) leaves the map empty and quiet.
Item {
    id: root

    property QtObject client: null
    property bool motion: true
    readonly property StaticMapLayer staticLayer: staticLayer
    readonly property bool hasMap: root.client !== null && root.client.map !== undefined && typeof root.client.playheadBarAt === "function"

    function follow() {
        if (root.hasMap)
            staticLayer.position = root.client.playheadBarAt(root.client.now());
    }

    clip: true

    StaticMapLayer {
        id: staticLayer

        objectName: "staticMapLayer"
        anchors.fill: parent
        visible: root.hasMap
    }

    Binding {
        target: staticLayer
        property: "model"
        value: root.hasMap ? root.client.map : undefined
        when: root.hasMap
    }

    // The map follows the playhead while the surface animates.
    FrameAnimation {
        running: root.hasMap && root.motion && root.visible
        onTriggered: root.follow()
    }

    Connections {
        function onMapChanged() {
            root.follow();
        }

        target: root.hasMap ? root.client : null
        ignoreUnknownSignals: true
    }

    Component.onCompleted: root.follow()
}
