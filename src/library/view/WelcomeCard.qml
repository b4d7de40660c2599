import QtQuick
import Velmorin.UI
import Velmorin.Library

// The first-run card over the browse card: a badge and title for its face,
// then the hints and the add-folder row (intro), the first scan's progress
// (scanning), the ready view (ready, thin or not), the add-folder row alone
// (done) or the offline view. At most 560 wide, as high as its content.
Item {
    id: root

    required property LibraryModel library
    required property LibraryState panel
    property bool motion: true
    property real maxWidth: 560

    signal addFolder

    // Set while the card fades out: it keeps the face it had as it began to
    // go (the last stage's answer ends the first run and changes the face).
    property bool leaving: false
    property string face: leaving ? face : panel.welcomeFace
    property color accent
    property string symbol: leaving ? symbol : panel.welcomeSymbol
    property string title: leaving ? title : panel.welcomeTitle

    Binding on accent  {
        when: !root.leaving
        value: root.panel.welcomeAccent
        restoreMode: Binding.RestoreNone
    }

    objectName: "welcomeCard"
    width: Math.min(560, maxWidth)
    height: column.implicitHeight + 44

    SoftGlow {
        anchors.fill: parent
        cornerRadius: 18
        deviation: 10.5
        offsetY: 12
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: 18
        deviation: 8.4
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.12)
    }

    PanelFill {
        anchors.fill: parent
        kind: "welcome"
    }

    // Taps and the hover on the card stay on the card: nothing of the
    // browser beneath it reacts to the pointer.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Column {
        id: column

        x: 22
        y: 22
        width: parent.width - 44
        spacing: 16

        Row {
            spacing: 10

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34

                // The badge's glow is the shadow of what it draws: the faint
                // disc casts a faint one, the symbol a clearer one.
                SourceGlow {
                    objectName: "welcomeBadgeGlow"
                    anchors.fill: badge
                    source: badge
                    revision: root.symbol + root.accent
                    deviation: 2.8
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)
                }

                Item {
                    id: badge

                    anchors.fill: parent

                    Rectangle {
                        objectName: "welcomeBadge"
                        anchors.fill: parent
                        radius: 17
                        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.14)
                    }

                    Glyph {
                        table: LibraryGlyphs
                        objectName: "welcomeSymbol"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: root.symbol
                        weight: 0.75
                        color: root.accent
                    }
                }
            }

            Text {
                objectName: "welcomeTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.9)
                font: Theme.trackedFont(false, false, false, 13, Theme.Regular, 2.4)
            }
        }

        Column {
            objectName: "welcomeHints"
            visible: root.face === "intro"
            width: parent.width
            spacing: 9

            Repeater {
                model: ["Add the folders where your loops and one-shots live; Velmorin listens to each file for its tempo, key and part.", "Names with the key and tempo in them (Bass Am 90bpm), one instrument to a folder, give the best results.", "Anything it gets wrong you can correct here, and your corrections always win."]

                Row {
                    required property string modelData

                    width: parent.width
                    spacing: 9

                    Rectangle {
                        y: hint.baselineOffset - 6
                        width: 4
                        height: 4
                        radius: 2
                        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.7)
                    }

                    Text {
                        id: hint

                        width: parent.width - 13
                        text: parent.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Qt.rgba(1, 1, 1, 0.82)
                        font: Theme.font(true, false, false, 13.5, Theme.Light)
                    }
                }
            }
        }

        Item {
            objectName: "welcomeAddRow"
            visible: root.face === "intro" || root.face === "done"
            width: parent.width
            height: 24

            LibButton {
                id: addButton

                objectName: "welcomeAddFolder"
                anchors.verticalCenter: parent.verticalCenter
                title: "ADD FOLDER"
                symbol: "plus"
                tint: Theme.cyan
                strong: true
                help: "Choose one or more folders"
                onAction: root.addFolder()
            }

            Text {
                anchors.left: addButton.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "the keys light up when the first folder is ready"
                color: Qt.rgba(1, 1, 1, 0.38)
                font: Theme.font(true, false, false, 10.5, Theme.Regular)
            }
        }

        WelcomeProgress {
            visible: root.face === "scanning"
            width: parent.width
            panel: root.panel
            motion: root.motion
        }

        WelcomeReady {
            visible: root.face === "ready" || root.face === "readyThin"
            width: parent.width
            library: root.library
            panel: root.panel
            thin: root.face === "readyThin"
            onAddFolder: root.addFolder()
        }

        WelcomeOffline {
            visible: root.face === "offline"
            width: parent.width
            library: root.library
            panel: root.panel
            onAddFolder: root.addFolder()
        }
    }
}
