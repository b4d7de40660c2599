import QtQuick
import QtQuick.Controls
import Velmorin

// "Quit Velmorin now?" while a take records or an export renders: Keep Going
// stays, Quit Anyway goes on quitting.
Dialog {
    id: root

    property string warning: ""

    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onRejected: AppShell.quit.answer(false)

    background: OutlinedRect {
        color: "#15171E"
        opacity: 0.97
        radius: 14
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.45)
    }

    contentItem: Column {
        spacing: 10
        width: 380

        Text {
            text: "Quit Velmorin now?"
            color: "white"
            font: Theme.font(true, false, false, 15, Theme.Semibold)
        }

        Text {
            objectName: "quitWarning"
            width: parent.width
            text: root.warning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.72)
            font: Theme.font(true, false, false, 12, Theme.Regular)
        }

        Row {
            anchors.right: parent.right
            spacing: 10
            topPadding: 8

            Button {
                objectName: "keepGoing"
                text: "Keep Going"
                onClicked: root.reject()
            }

            Button {
                objectName: "quitAnyway"
                text: "Quit Anyway"
                onClicked: {
                    root.close();
                    AppShell.quit.answer(true);
                }
            }
        }
    }

    Connections {
        function onQuestion(text) {
            root.warning = text;
            root.open();
        }

        target: AppShell.quit
    }
}
