import QtQuick
import Velmorin.UI
import Velmorin.Play

// ATMOS in its slot (at least 118 wide): the capsule, its caption just
// under it and, while a change waits for a branch confirmation, the branch
// card floating above it.
Item {
    id: pill

    property EngineClient client: null
    // play::Atmos and listening back (songmap::ListeningBack).
    property Atmos atmos: null
    property ListeningBack review: null
    property bool motion: true
    readonly property bool confirming: atmos !== null && atmos.atmosConfirm !== undefined && atmos.atmosConfirm !== null
    readonly property string pendingOp: confirming ? String(atmos.atmosConfirm) : ""

    width: Math.max(118, face.capsuleWidth)
    height: 30

    AtmosPillItem {
        id: face

        objectName: "atmosPill"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -bleed
        width: implicitWidth
        height: implicitHeight
        client: pill.client
        atmos: pill.atmos
        motion: pill.motion
    }

    ChromeToolTip {
        hovered: face.hovered
        text: face.tooltip
    }

    Text {
        objectName: "atmosCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 34
        width: Math.min(implicitWidth, 150)
        text: face.caption
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: face.pillState === "stopping" ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
        font: Theme.font(true, false, false, 9.5, face.pillState === "swap_pending" ? Theme.Semibold : Theme.Medium)
    }

    AtmosBranchCard {
        id: card

        objectName: "atmosCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: pill.height - height - 38
        z: 2
        op: pill.pendingOp
        discards: {
            if (pill.review === null)
                return 0;
            const ui = pill.review.review;
            if (ui.stepsAfter !== undefined && ui.stepsAfter !== null)
                return ui.stepsAfter;
            return pill.review.stepsAfterBar(ui.bar);
        }
        opacity: pill.confirming ? 1 : 0
        visible: opacity > 0
        enabled: pill.confirming
        onBranch: {
            if (pill.atmos)
                pill.atmos.confirmAtmosBranch();
        }
        onCancel: {
            if (pill.atmos)
                pill.atmos.cancelAtmosBranch();
        }

        Behavior on opacity  {
            enabled: pill.motion

            NumberAnimation {
                duration: 180
                easing.type: Easing.OutQuad
            }
        }
    }
}
