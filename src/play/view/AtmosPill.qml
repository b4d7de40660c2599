import QtQuick
import Velmorin.UI
import Velmorin.Play

// ATMOS in its slot (at least 118 wide): the capsule, its caption just
// under it and, while a change waits for a branch confirmation, the branch
// card floating above it.
Item {
    id: pill

    property EngineClient client: null
    // play::Atmos: the texture, its pending change and what a branch discards.
    property Atmos atmos: null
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
        // Answered, it fades out with the change it named: its words stay
        // those it had as it began to go.
        op: pill.confirming ? pill.pendingOp : op
        discards: pill.confirming && pill.atmos ? pill.atmos.branchDiscards : discards
        opacity: pill.confirming ? 1 : 0
        visible: opacity > 0
        onBranch: pill.atmos.confirmAtmosBranch()
        onCancel: pill.atmos.cancelAtmosBranch()

        Behavior on opacity  {
            NumberAnimation {
                duration: 180
                easing.type: Easing.OutQuad
            }
        }

        // Answered, its buttons do nothing more, and it keeps the pointer
        // until it has faded out: a double click on Branch or Cancel ends
        // with the card, not with what lies under it.
        LeavingGuard {
            shown: pill.confirming
        }
    }
}
