import QtQuick
import QtQuick.Controls
import Velmorin
import Velmorin.SongFiles
import Velmorin.UI

// File, Edit and Help. The File menu is the song files' (New, Open…, Open
// Recent, Close, Save, Save As…, Quit).
MenuBar {
    id: root

    // The actions with shortcuts belong to the window (their shortcuts work
    // while the menus are closed); the menus show them.
    required property Action closeAction
    required property Action quitAction
    required property Action preferencesAction
    required property Action helpAction
    // The song commands and their dialogs (SongFileCommands in the window).
    required property SongFileCommands songCommands

    signal aboutRequested

    // A title clicked opens its menu and leaves the keys where they were:
    // they come back there when the menu closes, however it closes.
    focusPolicy: Qt.NoFocus
    delegate: MenuBarItem {
        focusPolicy: Qt.NoFocus
    }

    SongFileMenu {
        commands: root.songCommands
        closeAction: root.closeAction
        quitAction: root.quitAction
    }

    Menu {
        id: editMenu

        title: qsTr("&Edit")

        MenuTypeAhead {
            menu: editMenu
        }

        FileMenuItem {
            objectName: "preferencesMenuItem"
            action: root.preferencesAction
            shortcutText: SongFileViews.shortcutText("Ctrl+,")
        }
    }

    Menu {
        id: helpMenu

        title: qsTr("&Help")

        MenuTypeAhead {
            menu: helpMenu
        }

        FileMenuItem {
            objectName: "helpMenuItem"
            action: root.helpAction
            shortcutText: SongFileViews.shortcutText("F1")
        }

        MenuSeparator {
        }

        Action {
            text: qsTr("Licence")
            onTriggered: Help.show("licence")
        }

        Action {
            text: qsTr("Privacy")
            onTriggered: Help.show("privacy")
        }

        MenuSeparator {
        }

        Action {
            text: qsTr("About Velmorin")
            onTriggered: root.aboutRequested()
        }
    }
}
