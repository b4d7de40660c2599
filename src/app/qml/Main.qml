import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmorin
import Velmorin.UI
import Velmorin.SongFiles
import Velmorin.Library

// The one main window: menus, the root view, and the About and quit dialogs.
ApplicationWindow {
    id: window

    readonly property int menuBarHeight: menuBar.height
    readonly property SongFiles songFiles: AppShell.features ? AppShell.features.songFiles : null
    readonly property LibraryModel library: AppShell.features ? AppShell.features.library : null

    // A leading "*" marks unsaved changes, as Linux desktops do.
    title: songFiles ? (songFiles.unsavedMark ? "*" : "") + songFiles.windowTitle : "Velmorin"
    visible: true
    width: 1440
    height: 900 + menuBarHeight
    minimumWidth: 1180
    minimumHeight: 740 + menuBarHeight
    color: "#0A0B0F"
    palette.window: "#0A0B0F"
    palette.windowText: "#E8ECF4"
    palette.base: "#15171E"
    palette.text: "#E8ECF4"
    palette.button: "#1A1E44"
    palette.buttonText: "#E8ECF4"
    palette.highlight: "#4FE3FF"
    palette.highlightedText: "#07081A"
    palette.light: "#2A2E5A"
    palette.mid: "#15171E"
    palette.dark: "#0A0B0F"
    palette.shadow: "#000000"
    palette.toolTipBase: "#15171E"
    palette.toolTipText: "#E8ECF4"
    Component.onCompleted: AppShell.rootViewShown(window)
    onClosing: close => {
        // The close button runs the same questions as Quit.
        if (!AppShell.quit.quitConfirmed) {
            close.accepted = false;
            AppShell.quit.requestQuit();
        }
    }

    menuBar: ShellMenuBar {
        closeAction: closeAction
        quitAction: quitAction
        preferencesAction: preferencesAction
        helpAction: helpAction
        songCommands: songCommands
        onAboutRequested: about.open()
    }

    Action {
        id: closeAction

        text: qsTr("Close")
        onTriggered: AppShell.quit.requestQuit()
    }

    Action {
        id: quitAction

        text: qsTr("Quit Velmorin")
        onTriggered: AppShell.quit.requestQuit()
    }

    Action {
        id: preferencesAction

        text: qsTr("Preferences…")
        onTriggered: AppShell.showPreferences()
    }

    Action {
        id: helpAction

        text: qsTr("Velmorin Help")
        onTriggered: Help.show("index")
    }

    // Menu shortcuts live on the window: the actions sit in menus that are
    // closed most of the time.
    Shortcut {
        sequences: StandardKeys.close
        onActivated: closeAction.trigger()
    }

    Shortcut {
        sequences: StandardKeys.quit
        onActivated: quitAction.trigger()
    }

    Shortcut {
        sequences: ["Ctrl+,"]
        onActivated: preferencesAction.trigger()
    }

    Shortcut {
        sequences: StandardKeys.helpContents
        onActivated: helpAction.trigger()
    }

    Shortcut {
        sequences: ["Ctrl+?"]
        onActivated: helpAction.trigger()
    }

    RootView {
        objectName: "rootView"
        anchors.fill: parent
        client: AppShell.client
        features: AppShell.features
        motion: AppShell.windowState.motion
        onPanelGone: AppShell.releaseFreedMemory()
    }

    AboutDialog {
        id: about
    }

    // New, Open…, Save, Save As… with their shortcuts and dialogs, and the
    // unsaved-changes question.
    SongFileCommands {
        id: songCommands

        songFiles: window.songFiles
    }

    PreferencesWindow {
        id: preferencesWindow

        transientParent: null
        preferences: window.songFiles ? window.songFiles.preferences : null
        scorerRows: window.library ? scorerRowsComponent : null
    }

    Component {
        id: scorerRowsComponent

        QualityPrefsRows {
            library: AppShell.features ? AppShell.features.library : null
        }
    }

    Connections {
        function onPreferencesRequested() {
            preferencesWindow.present();
        }

        target: AppShell
    }

    QuitDialog {
    }
}
