import QtQuick
import QtQuick.Shapes
import Velmorin.UI
import Velmorin.SongFiles

// The preferences pane, 560 wide at its own height: where exports and takes
// go, starting and quitting, the remembered audio input, and the loop-quality
// scorer's rows (given by the Library as `scorerRows`). Every change is kept
// at once; a folder change is also sent to the engine. The preferences window
// shows it; the test hooks draw it on its own.
Item {
    id: root

    property PreferencesModel preferences: null
    // The loop-quality scorer's rows, once the Library provides them.
    property Component scorerRows: null

    readonly property alias outFolderDialog: outFolderDialog
    readonly property alias takesFolderDialog: takesFolderDialog

    implicitWidth: 560
    implicitHeight: content.implicitHeight

    // Two soft washes of light from opposite corners.
    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            startX: 0
            startY: 0

            fillGradient: RadialGradient {
                centerX: 0
                centerY: 0
                centerRadius: 520
                focalX: 0
                focalY: 0

                GradientStop {
                    position: 10 / 520
                    color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.16)
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }
        }

        ShapePath {
            strokeColor: "transparent"
            startX: 0
            startY: 0

            fillGradient: RadialGradient {
                centerX: root.width
                centerY: root.height
                centerRadius: 480
                focalX: root.width
                focalY: root.height

                GradientStop {
                    position: 10 / 480
                    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.08)
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }

            PathLine {
                x: root.width
                y: 0
            }

            PathLine {
                x: root.width
                y: root.height
            }

            PathLine {
                x: 0
                y: root.height
            }
        }
    }

    Column {
        id: content

        width: root.width
        padding: 22
        spacing: 14

        readonly property real inner: width - 44

        Row {
            spacing: 10
            bottomPadding: 2

            Wordmark {
                anchors.verticalCenter: parent.verticalCenter
                size: 15
                weight: Theme.Light
                markOpacity: 0.9
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "PREFERENCES"
                color: Qt.rgba(1, 1, 1, 0.6)
                font: Theme.trackedFont(false, false, false, 11.5, Theme.Regular, 2.4)
            }
        }

        PrefsCard {
            objectName: "foldersCard"
            width: content.inner
            symbol: "folder"
            title: "WHERE THINGS GO"

            FolderRow {
                objectName: "outputFolderRow"
                title: "Output folder"
                path: root.preferences ? root.preferences.outDirShown : ""
                note: root.preferences ? root.preferences.outDirNote : ""

                PrefsButton {
                    objectName: "revealOutput"
                    title: "REVEAL"
                    symbol: "folder"
                    tint: Theme.violet
                    help: "Show in the file manager"
                    onPressed: root.preferences.revealOutputFolder()
                }

                PrefsButton {
                    objectName: "chooseOutput"
                    title: "CHOOSE…"
                    symbol: "ellipsis"
                    tint: Theme.cyan
                    strong: true
                    help: "Pick a folder"
                    onPressed: {
                        outFolderDialog.folder = root.preferences.outDir;
                        outFolderDialog.open();
                    }
                }
            }

            FolderRow {
                objectName: "takesFolderRow"
                title: "Takes folder"
                path: root.preferences ? root.preferences.takesDirShown : ""
                note: root.preferences ? root.preferences.takesDirNote : ""

                PrefsButton {
                    objectName: "defaultTakes"
                    visible: root.preferences !== null && root.preferences.takesDirChosen
                    title: "DEFAULT"
                    symbol: "arrow.uturn.backward"
                    tint: "white"
                    help: "Takes inside the Output folder"
                    onPressed: root.preferences.useDefaultTakesFolder()
                }

                PrefsButton {
                    objectName: "revealTakes"
                    title: "REVEAL"
                    symbol: "folder"
                    tint: Theme.violet
                    help: "Show in the file manager"
                    onPressed: root.preferences.revealTakesFolder()
                }

                PrefsButton {
                    objectName: "chooseTakes"
                    title: "CHOOSE…"
                    symbol: "ellipsis"
                    tint: Theme.cyan
                    strong: true
                    help: "Pick a folder"
                    onPressed: {
                        takesFolderDialog.folder = root.preferences.takesDir;
                        takesFolderDialog.open();
                    }
                }
            }

            Text {
                objectName: "engineReply"
                width: parent.width
                visible: text !== ""
                text: root.preferences ? (root.preferences.engineReply ?? "") : ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.75)
                font: Theme.font(true, false, false, 10.5, Theme.Regular)
            }
        }

        PrefsCard {
            objectName: "startQuitCard"
            width: content.inner
            symbol: "power"
            title: "STARTING AND QUITTING"

            SwitchRow {
                objectName: "quitEngineRow"
                title: "Quit sound engine with app"
                detail: "off: the sound engine keeps running after you quit, and Velmorin reconnects to it next time"
                checked: root.preferences !== null && root.preferences.quitEngineWithApp
                onToggled: on => root.preferences.quitEngineWithApp = on
            }

            SwitchRow {
                objectName: "openLastRow"
                title: "Open last song on launch"
                detail: "reopens the most recent saved song, paused at bar 1"
                checked: root.preferences !== null && root.preferences.openLastSong
                onToggled: on => root.preferences.openLastSong = on
            }
        }

        PrefsCard {
            objectName: "audioInputCard"
            width: content.inner
            symbol: "mic"
            title: "AUDIO INPUT"

            Item {
                width: parent.width
                implicitHeight: Math.max(inputTexts.implicitHeight, clearButton.implicitHeight)

                Column {
                    id: inputTexts

                    width: parent.width - clearButton.width - 10
                    spacing: 3

                    Text {
                        text: "Remembered input"
                        color: Qt.rgba(1, 1, 1, 0.88)
                        font: Theme.font(true, false, false, 12.5, Theme.Medium)
                    }

                    Text {
                        objectName: "rememberedInputDetail"
                        width: parent.width
                        text: root.preferences ? root.preferences.rememberedInputDetail : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font: Theme.font(true, false, false, 10.5, Theme.Regular)
                    }
                }

                PrefsButton {
                    id: clearButton

                    objectName: "clearInputs"
                    anchors.right: parent.right
                    y: 0
                    title: "CLEAR"
                    symbol: "xmark"
                    tint: Theme.pink
                    enabled: root.preferences !== null && root.preferences.canForgetInputs
                    help: "Forget every remembered input"
                    onPressed: root.preferences.forgetRememberedInputs()
                }
            }
        }

        PrefsCard {
            objectName: "scorerCard"
            width: content.inner
            symbol: "sparkles"
            title: "CULVANE"

            Loader {
                objectName: "scorerRows"
                width: parent.width
                height: implicitHeight
                active: root.scorerRows !== null
                sourceComponent: root.scorerRows
            }

            Text {
                visible: root.scorerRows === null
                text: "the loop-quality settings come with the Library"
                color: Qt.rgba(1, 1, 1, 0.42)
                font: Theme.font(true, false, false, 10, Theme.Regular)
            }
        }
    }

    FileChooser {
        id: outFolderDialog

        objectName: "outFolderDialog"
        title: qsTr("Output folder")
        mode: FileChooser.Folders
        acceptLabel: qsTr("Choose")
        onAccepted: root.preferences.chooseOutputFolder(selectedFile)
    }

    FileChooser {
        id: takesFolderDialog

        objectName: "takesFolderDialog"
        title: qsTr("Takes folder")
        mode: FileChooser.Folders
        acceptLabel: qsTr("Choose")
        onAccepted: root.preferences.chooseTakesFolder(selectedFile)
    }
}
