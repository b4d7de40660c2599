import QtQuick
import Velmorin.UI
import Velmorin.Library

// The first-run card while every sample folder is offline and nothing can
// play: which folders are missing, what brings them back, and ADD FOLDER or
// SHOW FILES (which puts the card away).
Column {
    id: root

    required property LibraryModel library
    required property LibraryState panel

    signal addFolder

    objectName: "welcomeOffline"
    spacing: 12
    topPadding: 2

    Text {
        objectName: "welcomeOfflineSentence"
        width: parent.width
        text: root.panel.offlineSentence
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.88)
        font: Theme.font(true, false, false, 13.5, Theme.Light)
    }

    Text {
        width: parent.width
        text: "Connect the drive, or put the folder back where it was, and the keys light up again by themselves. Its files and your corrections are kept."
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.6)
        font: Theme.font(true, false, false, 12, Theme.Light)
    }

    Item {
        width: parent.width
        height: 22

        LibButton {
            objectName: "offlineAddFolder"
            title: "ADD FOLDER"
            symbol: "plus"
            tint: Theme.cyan
            help: "Add another folder of loops"
            onAction: root.addFolder()
        }

        LibButton {
            objectName: "offlineShowFiles"
            anchors.right: parent.right
            title: "SHOW FILES"
            symbol: "list.bullet"
            tint: Theme.amber
            strong: true
            help: "Put this card away and browse the files (not ready while not mounted)"
            onAction: {
                if (!root.library.firstRun.offlineDismissed)
                    root.library.firstRun.offlineDismissed = true;
            }
        }
    }
}
