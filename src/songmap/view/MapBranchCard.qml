import QtQuick
import Velmorin.UI
import Velmorin.SongMap

// The map's "branch here?" card: the bar, the ghost take it would take, what
// the branch erases, and its two buttons. Return and Escape answer it too.
// The card keeps its natural size and absorbs clicks that miss the buttons.
Item {
    id: root

    // The client's pending map branch (MapBranchConfirm).
    property var confirm: null
    // The card's texts come from the map's text builders.
    property MapGestureArea texts: null

    signal branch
    signal cancel

    readonly property bool discarding: root.confirm !== null && root.confirm.discards > 0

    implicitWidth: row.implicitWidth + 14 + 8
    implicitHeight: row.implicitHeight + 16
    width: implicitWidth
    height: implicitHeight

    // Two shadows: the cyan halo and the dark drop below.
    SoftGlow {
        hollow: true
        anchors.fill: glass
        deviation: 4.9
        cornerRadius: 14
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.18)
    }

    SoftGlow {
        hollow: true
        anchors.fill: glass
        offsetY: 6
        deviation: 4.9
        cornerRadius: 14
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    GlassShape {
        id: glass

        anchors.fill: parent
        radius: 14
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.42
        bodyOpacity: 0.9
    }

    // The whole card takes the pointer: a tap that misses the buttons is
    // absorbed, and the pointer over it, under the arrow, never reaches the
    // map beneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
    }

    Row {
        id: row

        x: 14
        y: 8
        spacing: 10

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "mapBranchTitle"
                text: root.confirm && root.texts ? root.texts.cardTitle(root.confirm.bar) : ""
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 11, Theme.Semibold, 0.6)
                color: Qt.rgba(1, 1, 1, 0.95)
            }

            Text {
                objectName: "mapBranchTakes"
                visible: root.confirm !== null && root.confirm.hasGhost
                text: visible && root.texts ? root.texts.cardTakes(root.confirm.ghost.full) : ""
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10.5, Theme.Medium)
                color: Theme.lavender
            }

            Text {
                objectName: "mapBranchDetail"
                text: root.confirm && root.texts ? root.texts.cardDetail(root.confirm.discards) : ""
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10.5, Theme.Regular)
                color: root.discarding ? "#FF9BCB" : Qt.rgba(1, 1, 1, 0.66)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6

                BannerButton {
                    objectName: "mapBranchButton"
                    title: "BRANCH"
                    filled: true
                    color: Theme.cyan
                    onClicked: root.branch()
                }

                BannerButton {
                    objectName: "mapCancelButton"
                    title: "CANCEL"
                    filled: false
                    color: Qt.rgba(1, 1, 1, 0.7)
                    onClicked: root.cancel()
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "↩ branch · esc cancel"
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 9, Theme.Regular)
                color: Qt.rgba(1, 1, 1, 0.38)
            }
        }
    }
}
