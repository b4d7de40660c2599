import QtQuick
import Velmorin
import Velmorin.UI
import Velmorin.Lanes
import Velmorin.Library
import Velmorin.Summon

// The main window's content. The backdrop always; the warming view until the
// client is both connected and ready, then the surface (0.6 s cross-fade);
// over the surface, while the engine is live, the SUMMON overlay and above
// it the Library overlay. `motion` (the window state's: the song wants it and
// the window is on screen) is handed to every animating view of the surface;
// the warming view animates whenever it is shown in a window that is on
// screen, since the song wants no motion until the engine is live.
Item {
    id: root

    property EngineClient client: null
    // The typed features (app::Features) installed into the client.
    property Features features: null

    readonly property bool live: client !== null && client.connected && client.ready
    property bool motion: true
    // Set while the view is rendered to an image (the test hooks' window
    // render): the lanes show the top of their rows without a scroll view.
    property bool offscreen: false
    // Neither hidden nor minimised.
    readonly property bool windowShown: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    // SUMMON and the Library, once installed: features.summon, features.library.
    readonly property SummonModel summon: features ? features.summon : null
    readonly property LibraryModel library: features ? features.library : null
    readonly property bool summonShown: live && summon !== null && summon.conversation.open === true
    readonly property bool libraryShown: live && library !== null && library.panel.open === true

    // SUMMON or the Library (or what is left of it while it fades out) lies
    // over the surface.
    readonly property bool panelOver: summonDimSlot.visible || summonLayerSlot.visible || libraryDimSlot.visible || libraryLayerSlot.visible

    // SUMMON or the Library closed and its views are gone (after the slide
    // out and their deferred deletion).
    signal panelGone

    onSummonShownChanged: if (!summonShown)
        panelGoneDelay.restart()
    onLibraryShownChanged: if (!libraryShown)
        panelGoneDelay.restart()

    Timer {
        id: panelGoneDelay

        interval: 1500
        onTriggered: root.panelGone()
    }

    Backdrop {
        anchors.fill: parent
        motion: root.motion
    }

    Loader {
        id: surface

        objectName: "surfaceLayer"
        anchors.fill: parent
        opacity: root.live ? 1 : 0
        visible: opacity > 0
        active: root.live || opacity > 0
        // The root's values, reached from inside the loaded component.
        sourceComponent: Surface {
            client: root.client // qmllint disable unqualified
            features: root.features // qmllint disable unqualified
            motion: root.motion // qmllint disable unqualified
            offscreen: root.offscreen // qmllint disable unqualified
            covered: root.summonShown || root.libraryShown // qmllint disable unqualified
            raisedNotices: root.panelOver ? noticeLayer : null // qmllint disable unqualified
        }

        Behavior on opacity  {
            NumberAnimation {
                duration: 600
                easing.type: Easing.InOutQuad
            }
        }
    }

    // Fading out as the engine goes, the surface acts on no click.
    LeavingGuard {
        anchors.fill: surface
        shown: root.live
        fading: surface
    }

    Loader {
        id: warming

        objectName: "warmingLayer"
        anchors.fill: parent
        opacity: root.live ? 0 : 1
        visible: opacity > 0
        active: !root.live || opacity > 0
        sourceComponent: WarmingView {
            client: root.client // qmllint disable unqualified
            running: root.windowShown // qmllint disable unqualified
        }

        Behavior on opacity  {
            NumberAnimation {
                duration: 600
                easing.type: Easing.InOutQuad
            }
        }
    }

    // Fading out as the surface comes, the warming view acts on no click
    // and keeps it from the surface until it has gone.
    LeavingGuard {
        anchors.fill: warming
        shown: !root.live
        fading: warming
    }

    // SUMMON: its dim (z 4) and its panel layer (z 5), shown while open and
    // live; both fade (and the panel slides) in and out.
    Item {
        id: summonDimSlot

        objectName: "summonDimSlot"
        anchors.fill: parent
        z: 4
        visible: summonDim.opacity > 0

        SummonDim {
            id: summonDim

            anchors.fill: parent
            summon: root.summon
            shown: root.summonShown
        }
    }

    Item {
        id: summonLayerSlot

        objectName: "summonLayerSlot"
        anchors.fill: parent
        z: 5
        visible: summonLayer.presence > 0

        SummonLayer {
            id: summonLayer

            anchors.fill: parent
            client: root.client
            summon: root.summon
            shown: root.summonShown
            vocalSpacePresent: root.features !== null && root.features.vocalSpace !== null && root.features.vocalSpace.present === true
            vocalSpaceChip: Component {
                // qmllint disable unqualified
                VocalSpaceChip {
                    vocalSpace: root.features ? root.features.vocalSpace : null
                    wide: true
                }
                // qmllint enable unqualified
            }
        }
    }

    // Library: its dim (z 6) and its panel layer (z 7), above SUMMON. Both
    // fade out after it closes.
    Item {
        id: libraryDimSlot

        objectName: "libraryDimSlot"
        anchors.fill: parent
        z: 6
        visible: libraryDim.opacity > 0

        LibraryDim {
            id: libraryDim

            anchors.fill: parent
            library: root.library
            shown: root.libraryShown
        }
    }

    Item {
        id: libraryLayerSlot

        objectName: "libraryLayerSlot"
        anchors.fill: parent
        z: 7
        visible: libraryLayer.panel.opacity > 0

        LibraryLayer {
            id: libraryLayer

            anchors.fill: parent
            library: root.library
            shown: root.libraryShown
            motion: root.motion
        }
    }

    // Above both panels: the surface's toasts while a panel lies over it, in
    // their own place, so that what a panel's action reports is seen. It
    // fades with the surface.
    Item {
        id: noticeLayer

        objectName: "noticeLayer"
        anchors.fill: parent
        z: 8
        opacity: surface.opacity
        visible: surface.visible
    }
}
