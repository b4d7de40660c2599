import QtQuick
import Velmorin.UI
import Velmorin.Play

// The card a key carries while a branch from it waits for confirmation:
// branching from an earlier bar erases what follows, so it asks first.
// A tap on the card that misses its buttons does nothing.
Item {
    id: card

    property int index: 0
    property int discards: 0

    signal branch
    signal cancel

    clip: true

    OutlinedRect {
        anchors.fill: parent
        radius: 16
        outlineWidth: 1.2
        outlineColor: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.55)

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.color24(0x1D1A16, 0.97)
            }

            GradientStop {
                position: 1
                color: Theme.color24(0x0E0F13, 0.97)
            }
        }
    }

    // The whole card takes the pointer: a tap or the pointer beside the
    // buttons stays here, under the arrow, and never reaches the key.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.ArrowCursor
    }

    Column {
        id: stack

        // On a key too short for the card's rows, all of them drawn smaller
        // alike, down to half size.
        readonly property real needs: fixedHeight + 2
        readonly property real room: Math.max(card.height - 24, 0)
        readonly property real rowScale: needs > room ? Math.max(room / needs, 0.5) : 1

        x: 10
        y: 14
        width: Math.max(card.width - 20, 0) / rowScale
        scale: rowScale
        transformOrigin: Item.TopLeft
        spacing: 6

        Text {
            id: title

            objectName: "confirmTitle"
            width: stack.width
            text: "BRANCH HERE?"
            elide: Text.ElideRight
            font: Theme.trackedFont(false, false, false, 13.5, Theme.Semibold, 0.6)
            color: Qt.rgba(1, 1, 1, 0.95)
        }

        Text {
            id: detail

            objectName: "confirmDetail"
            width: stack.width
            // Always room for its two lines: a height that does not follow
            // the wrapping, which follows the width, which follows the height.
            height: twoLines.implicitHeight
            text: PlayTexts.discardsText(card.discards)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.font(true, false, false, 11, Theme.Regular)
            color: card.discards > 0 ? Theme.color24(0xFFB0A0, 0.9) : Qt.rgba(1, 1, 1, 0.6)

            // Two lines in the detail's face, laid out as the detail's are.
            Text {
                id: twoLines

                visible: false
                text: "A\nA"
                textFormat: Text.PlainText
                font: detail.font
            }
        }

        // The flexible gap of at least 2 pt before the buttons.
        Item {
            width: 1
            height: Math.max(2, stack.room / stack.rowScale - stack.fixedHeight)
        }

        Row {
            spacing: 5

            KeyConfirmButton {
                objectName: "branchButton"
                width: (stack.width - 5) / 2
                title: "Branch"
                filled: true
                onClicked: card.branch()
            }

            KeyConfirmButton {
                objectName: "cancelButton"
                width: (stack.width - 5) / 2
                title: "Cancel"
                filled: false
                onClicked: card.cancel()
            }
        }

        Text {
            id: hint

            objectName: "confirmHint"
            width: stack.width
            horizontalAlignment: Text.AlignHCenter
            text: PlayTexts.keyConfirmHint(card.index)
            elide: Text.ElideRight
            font: Theme.font(true, false, false, 9.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.35)
        }

        // Everything but the gap: the rows and the four spacings.
        readonly property real fixedHeight: title.height + detail.height + 24 + hint.height + 4 * spacing
    }
}
