import QtQuick
import QtQuick.Controls
import Velmorin

// File, Edit and Help. The song commands (New, Open…, Open Recent, Save,
// Save As…) join the File menu with the song files.
MenuBar {
    id: root

    // The actions with shortcuts belong to the window (their shortcuts work
    // while the menus are closed); the menus show them.
    required property Action closeAction
    required property Action quitAction
    required property Action preferencesAction
    required property Action helpAction

    signal aboutRequested

    Menu {
        title: qsTr("&File")

        MenuItem {
            action: root.closeAction
        }

        MenuSeparator {
        }

        MenuItem {
            action: root.quitAction
        }
    }

    Menu {
        title: qsTr("&Edit")

        MenuItem {
            action: root.preferencesAction
        }
    }

    Menu {
        title: qsTr("&Help")

        MenuItem {
            action: root.helpAction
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
