import QtQuick
import QtQuick.Controls
import Velmorin

// File, Edit and Help. The song commands (New, Open…, Open Recent, Save,
// Save As…) join the File menu with the song files.
MenuBar {
    id: root

    signal aboutRequested

    Menu {
        title: qsTr("&File")

        Action {
            text: qsTr("Close")
            shortcut: StandardKey.Close
            onTriggered: AppShell.quit.requestQuit()
        }

        MenuSeparator {
        }

        Action {
            text: qsTr("Quit Velmorin")
            shortcut: StandardKey.Quit
            onTriggered: AppShell.quit.requestQuit()
        }
    }

    Menu {
        title: qsTr("&Edit")

        Action {
            text: qsTr("Preferences…")
            shortcut: "Ctrl+,"
            onTriggered: AppShell.showPreferences()
        }
    }

    Menu {
        title: qsTr("&Help")

        Action {
            text: qsTr("Velmorin Help")
            shortcut: "Ctrl+?"
            onTriggered: Help.show("index")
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
