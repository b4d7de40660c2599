import QtQuick
import Velmorin.UI
import Velmorin.Library

// The first-run card once the library is ready: how many clips can play (or
// the thin-library sentence), the scorer's background note, the folders not
// counted because they are offline, and the play row: the eight key caps,
// "press a key to begin", ADD FOLDER when thin, and PLAY.
Column {
    id: root

    required property LibraryModel library
    required property LibraryState panel
    property bool thin: false

    signal addFolder

    objectName: "welcomeReady"
    spacing: 12
    topPadding: 2

    Text {
        objectName: "welcomeReadySentence"
        width: parent.width
        text: root.panel.readySentence
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.thin ? Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.92) : Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.92)
        font: Theme.font(true, false, false, 13, Theme.Regular)
    }

    Row {
        objectName: "welcomeScoringNote"
        visible: root.panel.scoringNote
        spacing: 7

        Glyph {
            table: LibraryGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "sparkles"
            color: Qt.rgba(Theme.lavender.r, Theme.lavender.g, Theme.lavender.b, 0.85)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Scoring quality in the background. Play meanwhile."
            color: Qt.rgba(1, 1, 1, 0.72)
            font: Theme.font(true, false, false, 12, Theme.Light)
        }
    }

    Text {
        objectName: "welcomeOfflineNote"
        visible: text !== ""
        width: parent.width
        text: root.panel.offlineNote
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.85)
        font: Theme.font(true, false, false, 11.5, Theme.Regular)
    }

    // The play row. Where the caps, the words and the buttons do not fit on
    // one line (a narrow card), the buttons take a line of their own under
    // the words, at the right.
    Item {
        id: playRow

        readonly property bool oneLine: caps.width + 12 + press.implicitWidth + 4 + buttons.width <= width

        objectName: "welcomePlayRow"
        width: parent.width
        height: oneLine ? 24 : 24 + 8 + buttons.height

        Row {
            id: caps

            y: (24 - height) / 2
            spacing: 4

            Repeater {
                model: 8

                Item {
                    id: cap

                    required property int index

                    objectName: "welcomeCap" + (index + 1)
                    width: 18
                    height: 18

                    SoftGlow {
                        hollow: true
                        anchors.fill: parent
                        cornerRadius: 4
                        deviation: 1.05
                        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.5)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.85)
                    }

                    Text {
                        anchors.centerIn: parent
                        text: cap.index + 1
                        color: Qt.rgba(0, 0, 0, 0.8)
                        font: Theme.font(false, false, false, 11, Theme.Medium)
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    ClickHandler {
                        onTapped: root.library.finishWelcome(cap.index) // qmllint disable unqualified
                    }
                }
            }
        }

        Text {
            id: press

            objectName: "welcomePressWords"
            x: caps.width + 12
            y: (24 - height) / 2
            text: "press a key to begin"
            color: Qt.rgba(1, 1, 1, 0.9)
            font: Theme.trackedFont(false, false, false, 13, Theme.Regular, 1.2)
        }

        Row {
            id: buttons

            anchors.right: parent.right
            y: playRow.oneLine ? (24 - height) / 2 : 24 + 8
            spacing: 12

            LibButton {
                objectName: "welcomeThinAddFolder"
                visible: root.thin
                title: "ADD FOLDER"
                symbol: "plus"
                tint: Theme.cyan
                help: "Add another folder of loops"
                onAction: root.addFolder()
            }

            LibButton {
                objectName: "welcomePlay"
                title: "PLAY"
                symbol: "play.fill"
                tint: Theme.cyan
                strong: true
                help: "Close the Library; the keys are lit"
                onAction: root.library.finishWelcome(-1)
            }
        }
    }
}
