import QtQuick
import Velmorin.UI
import Velmorin.Play

// "BRANCH HERE?": an ATMOS change while listening back rewrites the song
// from the listening position; the card names the change, what it discards,
// and offers Branch and Cancel. A click elsewhere on the card does nothing.
Item {
    id: card

    property string op: ""
    property int discards: 0

    signal branch
    signal cancel

    width: 196
    height: content.implicitHeight + 20

    SoftGlow {
        hollow: true
        anchors.fill: back
        offsetY: 6
        deviation: 4.5
        cornerRadius: 14
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    SoftGlow {
        hollow: true
        anchors.fill: back
        deviation: 3.3
        cornerRadius: 14
        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.25)
    }

    Item {
        id: back

        anchors.fill: parent

        GlassShape {
            anchors.fill: parent
            radius: 14
            edge: Theme.aqua
            edgeAmount: 0.5
            bodyOpacity: 0.94
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.1)
                }

                GradientStop {
                    position: 0.5
                    color: "transparent"
                }
            }
        }
    }

    // The whole card takes the pointer: a click or the pointer outside the
    // buttons stays here, under the arrow.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
    }

    Column {
        id: content

        x: 11
        y: 10
        width: parent.width - 22
        spacing: 5

        Text {
            text: "BRANCH HERE?"
            color: Qt.rgba(1, 1, 1, 0.95)
            font: Theme.trackedFont(true, false, false, 12.5, Theme.Semibold, 0.6)
        }

        Text {
            objectName: "cardDetail"
            width: parent.width
            text: PlayTexts.branchCardDetail(card.op, card.discards)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: card.discards > 0 ? "#FF9BCB" : Qt.rgba(1, 1, 1, 0.62)
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
        }

        Item {
            width: parent.width
            height: 2 + 22

            Row {
                y: 2
                width: parent.width
                spacing: 5

                CardButton {
                    objectName: "cardBranch"
                    width: (parent.width - 5) / 2
                    title: "Branch"
                    filled: true
                    onClicked: card.branch()
                }

                CardButton {
                    objectName: "cardCancel"
                    width: (parent.width - 5) / 2
                    title: "Cancel"
                    filled: false
                    onClicked: card.cancel()
                }
            }
        }

        Text {
            objectName: "cardHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: PlayTexts.branchCardHint(card.op)
            color: Qt.rgba(1, 1, 1, 0.45)
            font: Theme.font(true, false, false, 9.5, Theme.Regular)
        }
    }

    // A capsule button; the capsule is its hit area.
    component CardButton: Item {
        id: button

        property string title: ""
        property bool filled: false
        readonly property bool hovered: mouse.containsMouse

        signal clicked

        height: 22

        OutlinedRect {
            anchors.fill: parent
            radius: height / 2
            color: button.filled ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, button.hovered ? 1 : 0.88) : Qt.rgba(1, 1, 1, button.hovered ? 0.14 : 0.06)
            outlineWidth: button.filled ? 0 : 1
            outlineColor: Qt.rgba(1, 1, 1, 0.25)
        }

        Text {
            anchors.centerIn: parent
            text: button.title
            color: button.filled ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, button.hovered ? 0.95 : 0.72)
            font: Theme.font(true, false, false, 11, Theme.Semibold)
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            containmentMask: HitShape {
                shape: HitShape.Capsule
            }
            onClicked: button.clicked()
        }
    }
}
