import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmorin.UI
import Velmorin.SongFiles

// The preferences window, 560 wide and as tall as its pane.
Window {
    id: root

    property PreferencesModel preferences: null
    // The loop-quality scorer's rows, once the Library provides them.
    property Component scorerRows: null

    readonly property alias outFolderDialog: pane.outFolderDialog
    readonly property alias takesFolderDialog: pane.takesFolderDialog

    objectName: "preferencesWindow"
    title: qsTr("Preferences")
    flags: Qt.Dialog
    color: Theme.ink
    width: 560
    height: pane.implicitHeight
    minimumWidth: 560
    maximumWidth: 560
    minimumHeight: pane.implicitHeight
    maximumHeight: pane.implicitHeight

    // Escape and Ctrl+W close it, as they close any secondary window here.
    Shortcut {
        sequences: StandardKeys.dismiss
        context: Qt.WindowShortcut
        onActivated: root.close()
    }

    // Opens it in front, or brings it forward.
    function present() {
        show();
        raise();
        requestActivate();
    }

    PreferencesPane {
        id: pane

        objectName: "preferencesPane"
        width: root.width
        height: root.height
        preferences: root.preferences
        scorerRows: root.scorerRows
    }
}
