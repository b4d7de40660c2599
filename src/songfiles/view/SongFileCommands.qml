import QtQuick
import Velmorin.SongFiles
import QtQuick.Controls
import QtQuick.Dialogs

// The song commands of the File menu with their window shortcuts, and the
// dialogs the commands ask through: the open and save file dialogs on
// "Velmorin song (*.velmorin)", the folder dialog of Open Folder… (a song
// folder holds song.velmorin) and the unsaved-changes question. Place it once
// in the main window; the menu takes its actions.
Item {
    id: root

    property QtObject songFiles: null
    readonly property QtObject questions: songFiles ? songFiles.questions : null
    // The name field of Qt's own save dialog, once it has been shown (the
    // desktop's dialog has none of ours), and the name last typed there. The
    // dialog's own answer is a URL made of the typed text, where a "#" or "?"
    // starts a fragment or query, and on accepting it cuts the field's text
    // there; the typed name is what the player chose.
    property Item saveNameField: null
    property string typedSaveName: ""

    readonly property string newKeys: "Ctrl+N"
    readonly property string openKeys: "Ctrl+O"
    readonly property string openFolderKeys: "Ctrl+Shift+O"
    readonly property string closeKeys: "Ctrl+W"
    readonly property string saveKeys: "Ctrl+S"
    readonly property string saveAsKeys: "Ctrl+Shift+S"
    readonly property string quitKeys: "Ctrl+Q"

    readonly property alias newAction: newAction
    readonly property alias openAction: openAction
    readonly property alias openFolderAction: openFolderAction
    readonly property alias saveAction: saveAction
    readonly property alias saveAsAction: saveAsAction
    readonly property alias openDialog: openDialog
    readonly property alias openFolderDialog: openFolderDialog
    readonly property alias saveDialog: saveDialog
    readonly property alias saveChangesDialog: saveChangesDialog

    width: 0
    height: 0

    Action {
        id: newAction

        text: qsTr("New")
        onTriggered: {
            if (root.songFiles)
                root.songFiles.startNewSong();
        }
    }

    Action {
        id: openAction

        text: qsTr("Open…")
        onTriggered: {
            if (root.songFiles)
                root.songFiles.showOpenPanel();
        }
    }

    Action {
        id: openFolderAction

        text: qsTr("Open Folder…")
        onTriggered: {
            if (root.songFiles) {
                openFolderDialog.currentFolder = SongFileViews.folderUrl(root.songFiles.preferences.outDir);
                openFolderDialog.open();
            }
        }
    }

    Action {
        id: saveAction

        text: qsTr("Save")
        onTriggered: {
            if (root.songFiles)
                root.songFiles.save();
        }
    }

    Action {
        id: saveAsAction

        text: qsTr("Save As…")
        onTriggered: {
            if (root.songFiles)
                root.songFiles.saveAs();
        }
    }

    // The shortcuts work while the menus are closed.
    Shortcut {
        sequences: [root.newKeys]
        onActivated: newAction.trigger()
    }

    Shortcut {
        sequences: [root.openKeys]
        onActivated: openAction.trigger()
    }

    Shortcut {
        sequences: [root.openFolderKeys]
        onActivated: openFolderAction.trigger()
    }

    Shortcut {
        sequences: [root.saveKeys]
        onActivated: saveAction.trigger()
    }

    Shortcut {
        sequences: [root.saveAsKeys]
        onActivated: saveAsAction.trigger()
    }

    FileDialog {
        id: openDialog

        objectName: "openSongDialog"
        title: qsTr("Open a song")
        fileMode: FileDialog.OpenFile
        nameFilters: SongFileViews.songFilters
        onAccepted: {
            if (root.questions)
                root.questions.answerOpenPanel(selectedFile);
        }
        onRejected: {
            if (root.questions)
                root.questions.answerOpenPanel("");
        }
    }

    FolderDialog {
        id: openFolderDialog

        objectName: "openSongFolderDialog"
        title: qsTr("Open a song folder")
        onAccepted: {
            const path = SongFileViews.localPath(selectedFolder);
            if (root.songFiles && path !== "")
                root.songFiles.openChosenPath(path);
        }
    }

    FileDialog {
        id: saveDialog

        objectName: "saveSongDialog"
        title: qsTr("Save the song")
        fileMode: FileDialog.SaveFile
        nameFilters: SongFileViews.songFilters
        defaultSuffix: "velmorin"
        acceptLabel: qsTr("Save")
        onAccepted: {
            if (!root.questions)
                return;
            const typed = root.typedSaveName !== "" ? SongFileViews.typedSaveFile(currentFolder, root.typedSaveName) : "";
            root.questions.answerSavePanel(typed !== "" ? typed : selectedFile);
        }
        onRejected: {
            if (root.questions)
                root.questions.answerSavePanel("");
        }
    }

    // Qt's own file dialog, used where the desktop offers none: Return in its
    // name field accepts, as in any save dialog. A name the dialog puts in
    // the field itself (a file picked in its list) replaces the typed or
    // first shown one, but not that name cut short. Found in the overlay, where the
    // dialog shows it.
    function takeSaveNameField(dialog, shownName) {
        typedSaveName = shownName;
        const field = findNamed(root.Overlay.overlay, "fileNameTextField");
        if (field === null)
            return;
        widenToShowNames(field);
        if (field === saveNameField)
            return;
        field.textEdited.connect(() => typedSaveName = field.text);
        field.textChanged.connect(() => {
                if (!typedSaveName.startsWith(field.text))
                    typedSaveName = "";
            });
        field.accepted.connect(() => {
                if (dialog.visible)
                    dialog.accept();
            });
        saveNameField = field;
    }

    // Qt's own dialog is 600 wide, where a song's name of some 50 letters
    // no longer shows whole: wider, as far as the window allows.
    function widenToShowNames(field) {
        const overlay = root.Overlay.overlay;
        let dialogItem = field;
        while (dialogItem !== null && dialogItem.parent !== overlay)
            dialogItem = dialogItem.parent;
        if (dialogItem === null)
            return;
        if (dialogItem.background)
            dialogItem.background.implicitWidth = Math.min(overlay.width - 80, 880);
    }

    function findNamed(item, name) {
        if (item === null)
            return null;
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === name && child.visible)
                return child;
            const found = findNamed(child, name);
            if (found !== null)
                return found;
        }
        return null;
    }

    SaveChangesDialog {
        id: saveChangesDialog

        questions: root.questions
    }

    Connections {
        function onOpenPanelChanged() {
            if (root.questions.openPanelOpen) {
                openDialog.currentFolder = SongFileViews.folderUrl(root.questions.openPanelFolder);
                openDialog.open();
            } else {
                openDialog.close(); // answered elsewhere
            }
        }

        function onSavePanelChanged() {
            if (root.questions.savePanelOpen) {
                saveDialog.currentFolder = SongFileViews.folderUrl(root.questions.savePanelFolder);
                saveDialog.selectedFile = SongFileViews.saveFileUrl(root.questions.savePanelFolder, root.questions.savePanelName);
                saveDialog.open();
                root.takeSaveNameField(saveDialog, SongFileViews.saveFileName(root.questions.savePanelName));
            } else {
                saveDialog.close(); // answered elsewhere
            }
        }

        target: root.questions
        ignoreUnknownSignals: true
    }
}
