import QtQuick
import Velmorin.UI
import Velmorin.Library

// The Library panel: the title bar over two columns of cards. Left: the
// sources card, as high as the sources rule gives, over the health card's
// slot. Right: the browse card's slot and, while the welcome rule holds, the
// first-run card over it (60 pt in from each side). The panel swallows taps
// on its own background, so that only taps beside it close the Library.
Item {
    id: root

    required property LibraryModel library
    property bool motion: true
    // Opens the folder picker (ADD FOLDER), in the home folder; one or
    // several folders per pick.
    readonly property alias folderDialog: folderDialog

    function chooseFolders() {
        folderDialog.open();
    }

    LibraryState {
        id: libraryState

        library: root.library
    }

    // A minute's ageing of "scanned … ago" and the last-scan line.
    Timer {
        interval: 30000
        repeat: true
        running: root.visible
        onTriggered: libraryState.refresh()
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: 24
        deviation: 14
        offsetY: 18
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    // An opaque underlay inside the rounded edge: the panel's body is all but
    // opaque, so this changes nothing seen, but it lets the renderer skip
    // whatever lies beneath the panel when the rows scroll or the song plays.
    Rectangle {
        objectName: "libraryPanelUnderlay"
        anchors.fill: parent
        anchors.margins: 8
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#10133A"
            }

            GradientStop {
                position: 1
                color: "#080A22"
            }
        }
    }

    PanelFill {
        objectName: "libraryPanelFill"
        anchors.fill: parent
        kind: "panel"
    }

    // Takes the taps and the hover on the panel's own background, so that
    // nothing beneath it reacts to the pointer.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    LibraryTitle {
        id: title

        x: 20
        y: 12
        width: parent.width - 40
        height: 26
        library: root.library
        panel: libraryState
    }

    Item {
        id: cardArea

        objectName: "libraryCardArea"
        x: 20
        y: title.y + title.height + 12
        width: parent.width - 40
        height: parent.height - y - 16

        readonly property real leftWidth: libraryState.leftColumnWidth(width)
        readonly property real sourcesHeight: {
            libraryState.revision;
            return libraryState.sourcesHeight(height);
        }

        Item {
            id: leftColumn

            objectName: "libraryLeftColumn"
            width: cardArea.leftWidth
            height: cardArea.height

            SourcesCard {
                id: sources

                width: parent.width
                height: cardArea.sourcesHeight
                library: root.library
                panel: libraryState
                onAddFolder: root.chooseFolders()
            }

            // The health card's place.
            Item {
                objectName: "healthSlot"
                y: sources.height + 12
                width: parent.width
                height: Math.max(0, parent.height - y)

                HealthCard {
                    anchors.fill: parent
                    library: root.library
                }
            }
        }

        Item {
            id: rightColumn

            objectName: "libraryRightColumn"
            x: leftColumn.width + 16
            width: Math.max(0, cardArea.width - x)
            height: cardArea.height

            // The browse card's place.
            Item {
                objectName: "browseSlot"
                anchors.fill: parent

                BrowseCard {
                    anchors.fill: parent
                    library: root.library
                }
            }

            WelcomeCard {
                id: welcome

                readonly property bool shown: libraryState.showsWelcome

                anchors.centerIn: parent
                maxWidth: Math.max(0, parent.width - 120)
                library: root.library
                panel: libraryState
                motion: root.motion
                leaving: !shown
                opacity: shown ? 1 : 0
                scale: shown ? 1 : 0.97
                visible: opacity > 0
                onAddFolder: root.chooseFolders()

                Behavior on opacity  {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.OutQuad
                    }
                }

                Behavior on scale  {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.OutQuad
                    }
                }

                // Leaving, its buttons do nothing more and the browser
                // beneath stays out of reach until it has faded out.
                LeavingGuard {
                    shown: welcome.shown
                    containmentMask: HitShape {
                        shape: HitShape.Rounded
                        radius: 18
                    }
                }
            }
        }
    }

    // Starts in the home folder (no folder given).
    FileChooser {
        id: folderDialog

        objectName: "libraryFolderDialog"
        title: "Choose the folders that hold your loops and one-shots"
        mode: FileChooser.Folders
        multiple: true
        acceptLabel: "Add"
        onAccepted: root.library.addLibraryFolders(selectedUrls)
    }
}
