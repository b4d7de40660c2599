import QtQuick
import Velmorin.UI
import Velmorin.SongFiles
import QtQuick.Controls

// The File menu: New, Open…, Open Folder…, Open Recent, then Close, Save,
// Save As…, then Quit. Every item is enabled; the commands refuse what cannot
// be done. Open Recent lists the engine's recent songs; a song whose file is
// gone is shown "(missing)" and cannot be chosen.
Menu {
    id: fileMenu

    required property SongFileCommands commands
    required property Action closeAction
    required property Action quitAction

    readonly property SongFiles songFiles: commands.songFiles

    objectName: "fileMenu"
    width: 250
    title: qsTr("&File")

    // Typed letters light the item they begin, as in the desktop's menus.
    MenuTypeAhead {
        menu: fileMenu
    }

    FileMenuItem {
        objectName: "fileNew"
        action: fileMenu.commands.newAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.newKeys)
    }

    FileMenuItem {
        objectName: "fileOpen"
        action: fileMenu.commands.openAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.openKeys)
    }

    FileMenuItem {
        objectName: "fileOpenFolder"
        action: fileMenu.commands.openFolderAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.openFolderKeys)
    }

    Menu {
        id: recentMenu

        // The menu counts its highlight by place: after the items moved,
        // the place is the highlighted item's again, so that the pointer
        // coming onto another item there highlights it, and Return picks
        // the item that is lit.
        function keepHighlight() {
            for (let i = 0; i < count; ++i) {
                const item = itemAt(i) as MenuItem;
                if (item !== null && item.highlighted) {
                    currentIndex = i;
                    return;
                }
            }
            currentIndex = -1;
        }

        objectName: "openRecentMenu"
        width: 300
        title: qsTr("Open Recent")

        MenuTypeAhead {
            menu: recentMenu
        }

        // A song is known by its path: the item under the pointer stays
        // with its song when the list changes while the menu is open. The
        // instantiator keeps a moved item; the menu is told where it went.
        Instantiator {
            model: KeyedList {
                keyField: "path"
                values: fileMenu.songFiles ? fileMenu.songFiles.recentMenu : [{
                        "title": "No recent songs",
                        "path": "",
                        "enabled": false
                    }]
                onRowsMoved: (parent, start, end, destination, row) => {
                    recentMenu.moveItem(start, row > start ? row - 1 : row);
                    recentMenu.keepHighlight();
                }
            }
            onObjectAdded: (index, object) => {
                recentMenu.insertItem(index, object);
                recentMenu.keepHighlight();
            }
            onObjectRemoved: (index, object) => {
                recentMenu.removeItem(object);
                recentMenu.keepHighlight();
            }

            delegate: FileMenuItem {
                required property var modelData

                objectName: "recentSong"
                text: modelData.title
                enabled: modelData.enabled
                onTriggered: {
                    if (fileMenu.songFiles) // qmllint disable unqualified
                        fileMenu.songFiles.openSong(modelData.path, true); // qmllint disable unqualified
                }
            }
        }
    }

    MenuSeparator {
    }

    FileMenuItem {
        objectName: "fileClose"
        action: fileMenu.closeAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.closeKeys)
    }

    FileMenuItem {
        objectName: "fileSave"
        action: fileMenu.commands.saveAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.saveKeys)
    }

    FileMenuItem {
        objectName: "fileSaveAs"
        action: fileMenu.commands.saveAsAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.saveAsKeys)
    }

    MenuSeparator {
    }

    FileMenuItem {
        objectName: "fileQuit"
        action: fileMenu.quitAction
        shortcutText: SongFileViews.shortcutText(fileMenu.commands.quitKeys)
    }
}
