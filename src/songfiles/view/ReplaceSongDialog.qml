import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.SongFiles

// "“name” already exists. Replace it?" with Replace and Cancel; shown while a
// save waits on it. Cancel is the default, so that a stray Return replaces
// nothing: the focus starts on it, Return answers the focused button, Tab
// moves between the two and Escape cancels.
Dialog {
    id: root

    property SongQuestions questions: null
    readonly property bool asked: questions !== null && questions.replaceOpen

    objectName: "replaceSongDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onAskedChanged: asked ? open() : close()
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)
    // Escape, or anything else that closes it unanswered, is Cancel.
    onClosed: {
        if (asked)
            questions.answerReplace(false);
    }

    background: OutlinedRect {
        color: "#15171E"
        opacity: 0.97
        radius: 14
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.55)
    }

    contentItem: Column {
        spacing: 10
        width: 400

        Text {
            objectName: "replaceSongMessage"
            width: parent.width
            text: root.questions ? root.questions.replaceMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font: Theme.font(true, false, false, 15, Theme.Semibold)
        }

        Row {
            anchors.right: parent.right
            spacing: 10
            topPadding: 8

            DialogButton {
                id: replaceButton

                objectName: "replaceSongReplace"
                text: "Replace"
                onClicked: root.questions.answerReplace(true)
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: cancelButton
            }

            DialogButton {
                id: cancelButton

                objectName: "replaceSongCancel"
                text: "Cancel"
                isDefault: true
                onClicked: root.questions.answerReplace(false)
                KeyNavigation.tab: replaceButton
                KeyNavigation.backtab: replaceButton
            }
        }

        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return;
            event.accepted = true;
            (replaceButton.activeFocus ? replaceButton : cancelButton).clicked();
        }
    }
}
