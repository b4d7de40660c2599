import QtQuick
import Velmorin.UI
import Velmorin.SongMap

// The song map: the static layer in 1024-pt slices, scrolled to hold the
// playhead at 38 % of the width; the live overlay over it, redrawn on the
// window's frame tick while the surface animates or a drag is under way; the
// gesture area that turns hovers, clicks and drags into operations; the branch
// card and the hint pill floating above. A client without a song map (or none yet)
// leaves the map empty and quiet.
Item {
    id: root

    property EngineClient client: null
    // The typed features the map calls: listening back (songmap::Review),
    // loop drafts and take branches (songmap::MapDrafts), SUMMON's energy
    // editing (a summon::MapEnergyEditor). Any of them may be missing.
    property Review review: null
    property MapDrafts drafts: null
    // SUMMON's model, which the map may know only as the MapEnergyEditor it
    // implements (not a QObject, so not a QML type): handed on untyped.
    property QtObject summon: null
    property bool motion: true
    readonly property StaticMapLayer staticLayer: staticLayer
    readonly property LiveMapOverlay overlay: overlay
    readonly property MapGestureArea gestures: gestures
    readonly property bool hasMap: root.client !== null && root.client.map !== undefined && typeof root.client.playheadBarAt === "function"
    readonly property var confirm: root.review ? root.review.branchCard.mapConfirm : undefined
    readonly property var hint: root.review ? root.review.hintPill.mapHint : undefined
    readonly property bool cardShown: root.confirm !== undefined && root.confirm !== null
    readonly property bool hintShown: !root.cardShown && root.hint !== undefined && root.hint !== null

    clip: true

    StaticMapLayer {
        id: staticLayer

        objectName: "staticMapLayer"
        anchors.fill: parent
        visible: root.hasMap
        client: root.client
    }

    Binding {
        target: staticLayer
        property: "model"
        value: root.hasMap ? root.client.map : undefined
        when: root.hasMap
    }

    LiveMapOverlay {
        id: overlay

        objectName: "liveMapOverlay"
        anchors.fill: parent
        visible: root.hasMap
        client: root.client
        review: root.review
        drafts: root.drafts
        gestures: gestures
        mapLayer: staticLayer
        motion: root.motion
    }

    MapGestureArea {
        id: gestures

        objectName: "mapGestures"
        anchors.fill: parent
        visible: root.hasMap
        client: root.client
        review: root.review
        drafts: root.drafts
        summon: root.summon
        mapLayer: staticLayer
    }

    MapBranchCard {
        id: card

        objectName: "mapBranchCard"
        texts: gestures
        visible: opacity > 0
        opacity: root.cardShown ? 1 : 0
        x: root.cardShown ? gestures.cardCentreX(root.confirm.bar, staticLayer.scroll) - width / 2 : x
        y: 70 - height / 2
        onBranch: root.review.branchCard.confirmMapBranch(root.confirm.bar, root.confirm.step)
        onCancel: root.review.clearMapConfirm()

        // Answered, it fades out with what it said.
        Binding on confirm  {
            when: root.cardShown
            value: root.confirm
            restoreMode: Binding.RestoreNone
        }

        Behavior on opacity  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        // Answered, its buttons do nothing more, and it keeps the pointer
        // until it has faded out: a double click on Branch or Cancel ends
        // with the card, not on the map under it.
        LeavingGuard {
            shown: root.cardShown
        }
    }

    MapHintPill {
        id: hintPill

        objectName: "mapHintPill"
        text: root.hintShown ? root.hint.text : text
        visible: opacity > 0
        opacity: root.hintShown ? 1 : 0
        x: root.hintShown ? gestures.hintCentreX(root.hint.bar, hintPill.textWidth, staticLayer.scroll) - width / 2 : x
        y: 62 - height / 2

        Behavior on opacity  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }

    Component.onCompleted: overlay.advance()
}
