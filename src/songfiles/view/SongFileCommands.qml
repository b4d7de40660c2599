import QtQuick
import Velmorin.SongFiles
import QtQuick.Controls
import Velmorin.UI

// The song commands of the File menu with their window shortcuts, and the
// dialogs the commands ask through: the open and save file dialogs on
// "Velmorin song (*.velmorin)", the folder dialog of Open Folder… (a song
// folder holds song.velmorin) and the unsaved-changes question. Place it once
// in the main window; the menu takes its actions.
Item {
    id: root

    property SongFiles songFiles: null
    readonly property SongQuestions questions: songFiles ? songFiles.questions : null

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
    readonly property alias replaceSongDialog: replaceSongDialog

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
                openFolderDialog.folder = root.songFiles.preferences.outDir;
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

    FileChooser {
        id: openDialog

        objectName: "openSongDialog"
        title: qsTr("Open a song")
        mode: FileChooser.OpenFile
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

    FileChooser {
        id: openFolderDialog

        objectName: "openSongFolderDialog"
        title: qsTr("Open a song folder")
        mode: FileChooser.Folders
        acceptLabel: qsTr("Open")
        onAccepted: {
            if (root.songFiles)
                root.songFiles.openChosenPath(selectedFile);
        }
    }

    FileChooser {
        id: saveDialog

        objectName: "saveSongDialog"
        title: qsTr("Save the song")
        mode: FileChooser.SaveFile
        nameFilters: SongFileViews.songFilters
        defaultSuffix: "velmorin"
        documentFile: "song.velmorin"
        acceptLabel: qsTr("Save")
        onAccepted: {
            if (root.questions)
                root.questions.answerSavePanel(selectedFile);
        }
        onRejected: {
            if (root.questions)
                root.questions.answerSavePanel("");
        }
    }

    SaveChangesDialog {
        id: saveChangesDialog

        questions: root.questions
    }

    ReplaceSongDialog {
        id: replaceSongDialog

        questions: root.questions
    }

    Connections {
        function onOpenPanelChanged() {
            if (root.questions.openPanelOpen) {
                openDialog.folder = root.questions.openPanelFolder;
                openDialog.open();
            } else {
                openDialog.close(); // answered elsewhere
            }
        }

        function onSavePanelChanged() {
            if (root.questions.savePanelOpen) {
                saveDialog.folder = root.questions.savePanelFolder;
                saveDialog.fileName = SongFileViews.saveFileName(root.questions.savePanelName);
                saveDialog.open();
            } else {
                saveDialog.close(); // answered elsewhere
            }
        }

        target: root.questions
        ignoreUnknownSignals: true
    }
}
