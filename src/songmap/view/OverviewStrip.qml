import QtQuick
import Velmorin.UI
import Velmorin.SongMap

// The whole song in one thin strip above the map: ruler, section marks,
// loop and energy bar code (redrawn when the song changes), and the marker
// of the part the map shows and of the playhead, moving at most 30 times a
// second while the surface animates. Takes no mouse input.
Item {
    id: root

    property QtObject client: null
    property bool motion: true

    function follow() {
        if (root.client !== null)
            marker.position = root.client.playheadBarAt(root.client.now());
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
    }

    OverviewMarker {
        id: marker

        objectName: "overviewMarker"
        anchors.fill: parent
    }

    Binding {
        target: canvas
        property: "model"
        value: root.client !== null ? root.client.map : undefined
        when: root.client !== null
    }

    Binding {
        target: marker
        property: "model"
        value: root.client !== null ? root.client.map : undefined
        when: root.client !== null
    }

    // At most 30 frames a second.
    FrameAnimation {
        property real since: 0

        running: root.client !== null && root.motion && root.visible
        onTriggered: {
            since += frameTime;
            if (since < 1 / 30 - 0.002)
                return;
            since = 0;
            root.follow();
        }
    }

    Connections {
        function onMapChanged() {
            root.follow();
        }

        target: root.client
    }

    Component.onCompleted: root.follow()
}
