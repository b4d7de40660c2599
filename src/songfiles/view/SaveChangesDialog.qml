import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.SongFiles

// "Do you want to save the changes to “title”?" with Save, Don’t Save and
// Cancel; shown while the song files ask it. Save is the default: Return
// answers it unless Tab moved the focus to another button, and the focus
// starts on it. Ctrl+D answers Don’t Save, Escape Cancel.
Dialog {
    id: root

    property SongQuestions questions: null
    readonly property bool asked: questions !== null && questions.saveChangesOpen

    objectName: "saveChangesDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onAskedChanged: asked ? open() : close()
    onOpened: saveButton.forceActiveFocus(Qt.TabFocusReason)
    // Escape, or anything else that closes it unanswered, is Cancel.
    onClosed: {
        if (asked)
            questions.answerSaveChanges(2);
    }

    background: OutlinedRect {
        color: "#15171E"
        opacity: 0.97
        radius: 14
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.45)
    }

    contentItem: Column {
        spacing: 10
        width: 400

        Text {
            objectName: "saveChangesMessage"
            width: parent.width
            text: root.questions ? root.questions.saveChangesMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font: Theme.font(true, false, false, 15, Theme.Semibold)
        }

        Text {
            objectName: "saveChangesDetail"
            width: parent.width
            text: root.questions ? root.questions.saveChangesDetail : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.72)
            font: Theme.font(true, false, false, 12, Theme.Regular)
        }

        Row {
            anchors.right: parent.right
            spacing: 10
            topPadding: 8

            DialogButton {
                id: dontSaveButton

                objectName: "saveChangesDontSave"
                text: "Don’t Save"
                onClicked: root.questions.answerSaveChanges(1)
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: saveButton
            }

            DialogButton {
                id: cancelButton

                objectName: "saveChangesCancel"
                text: "Cancel"
                onClicked: root.questions.answerSaveChanges(2)
                KeyNavigation.tab: saveButton
                KeyNavigation.backtab: dontSaveButton
            }

            DialogButton {
                id: saveButton

                objectName: "saveChangesSave"
                text: "Save"
                isDefault: true
                onClicked: root.questions.answerSaveChanges(0)
                KeyNavigation.tab: dontSaveButton
                KeyNavigation.backtab: cancelButton
            }
        }

        // In the question's own content, so that it works while the
        // question is open and nowhere else.
        Shortcut {
            sequences: ["Ctrl+D"]
            enabled: root.opened
            onActivated: root.questions.answerSaveChanges(1)
        }

        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return;
            event.accepted = true;
            const focused = [dontSaveButton, cancelButton, saveButton].find(b => b.activeFocus);
            (focused !== undefined ? focused : saveButton).clicked();
        }
    }
}
