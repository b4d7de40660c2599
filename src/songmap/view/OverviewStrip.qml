import QtQuick
import Velmorin.UI
import Velmorin.SongMap

// The whole song in one thin strip above the map: ruler, section marks,
// loop and energy bar code (redrawn when the song changes), and the marker
// of the part the map shows and of the playhead, moving at most 30 times a
// second on the window's frame tick while the surface animates. Takes no
// mouse input.
Item {
    id: root

    property EngineClient client: null
    property bool motion: true
    readonly property bool hasMap: root.client !== null && root.client.map !== undefined && typeof root.client.playheadBarAt === "function"

    function follow() {
        if (root.hasMap)
            marker.follow();
    }

    // The glass behind the strip, 34 in from the sides and 6 from the top and
    // bottom.
    GlassShape {
        objectName: "overviewGlass"
        anchors.fill: parent
        anchors.leftMargin: 34
        anchors.rightMargin: 34
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: 10
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.06
        shadow: false
        bodyOpacity: 0.38
    }

    OverviewStripCanvas {
        id: canvas

        objectName: "overviewStripCanvas"
        anchors.fill: parent
        visible: root.hasMap
    }

    OverviewMarker {
        id: marker

        objectName: "overviewMarker"
        anchors.fill: parent
        visible: root.hasMap
        client: root.hasMap ? root.client : null
        motion: root.motion
    }

    Binding {
        target: canvas
        property: "model"
        value: root.hasMap ? root.client.map : undefined
        when: root.hasMap
    }

    Binding {
        target: marker
        property: "model"
        value: root.hasMap ? root.client.map : undefined
        when: root.hasMap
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
