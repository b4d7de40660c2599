import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Library

// The loop-quality scorer's rows in the preferences window, in one of three
// forms: ready (the set-up line, the running job, "Score new loops
// automatically" with its switch and the scorer's notice), incompatible (what
// does not match, and the pack's place), or not set up (what it is). Each
// form ends with ABOUT THE CULVANE where the Part asks for it. The texts and
// the switch's value come from the library model's `qualityPrefs`.
Item {
    id: root

    required property LibraryModel library
    readonly property var view: library ? library.scorer.qualityPrefs : ({})
    readonly property string form: view.form ?? "notSetUp"

    objectName: "qualityPrefsRows"
    implicitHeight: form === "ready" ? ready.implicitHeight : form === "incompatible" ? incompatible.implicitHeight : notSetUp.implicitHeight

    component AboutButton: LibButton {
        id: about

        required property LibraryModel library

        objectName: "qualityAbout"
        title: "ABOUT THE CULVANE"
        symbol: "sparkles"
        tint: Theme.violet
        help: "What it does, who it is for, and where to get it"
        onAction: about.library.scorer.openQualityHelp()
    }

    Column {
        id: ready

        objectName: "qualityPrefsReady"
        visible: root.form === "ready"
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 8

            Glyph {
                id: seal
                table: LibraryGlyphs

                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "checkmark.seal.fill"
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85)
            }

            Text {
                objectName: "qualitySetupLine"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - seal.width - 8
                text: root.view.setupLine ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.88)
                font: Theme.font(true, true, false, 12.5, Theme.Medium)
            }
        }

        Text {
            objectName: "qualityScoringNow"
            visible: text !== ""
            width: parent.width
            text: root.view.scoringNow ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(Theme.lavender.r, Theme.lavender.g, Theme.lavender.b, 0.8)
            font: Theme.font(true, true, false, 10.5, Theme.Regular)
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(autoTexts.implicitHeight, autoSwitch.implicitHeight)
            height: implicitHeight

            Column {
                id: autoTexts

                anchors.verticalCenter: parent.verticalCenter
                // The row's spacing, the least flexible space and the
                // spacing again (28) before the switch.
                width: Math.max(0, parent.width - autoSwitch.width - 28)
                spacing: 3

                Text {
                    text: "Score new loops automatically"
                    color: Qt.rgba(1, 1, 1, 0.88)
                    font: Theme.font(true, false, false, 12.5, Theme.Medium)
                }

                Text {
                    width: parent.width
                    text: "after each scan, in the background while you play; off: only when you press SCORE QUALITY in the Library"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.42)
                    font: Theme.font(true, false, false, 10, Theme.Regular)
                }
            }

            Switch {
                id: autoSwitch

                objectName: "qualityAutoScore"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // As wide as its track: the label is hidden.
                padding: 0
                spacing: 0
                implicitWidth: track.implicitWidth
                implicitHeight: track.implicitHeight
                checked: root.view.autoScore ?? false
                onToggled: {
                    const on = checked;
                    // The model's value takes over again at once.
                    checked = Qt.binding(() => root.view.autoScore ?? false);
                    root.library.scorer.setAutoScore(on);
                }

                indicator: OutlinedRect {
                    id: track

                    implicitWidth: 36
                    implicitHeight: 20
                    x: autoSwitch.leftPadding
                    y: (autoSwitch.height - height) / 2
                    radius: 10
                    color: autoSwitch.checked ? Theme.cyan : Qt.rgba(1, 1, 1, 0.14)
                    outlineWidth: 1
                    outlineColor: Qt.rgba(1, 1, 1, autoSwitch.checked ? 0 : 0.18)

                    Rectangle {
                        x: autoSwitch.checked ? parent.width - width - 2 : 2
                        y: 2
                        width: 16
                        height: 16
                        radius: 8
                        color: "white"

                        Behavior on x  {
                            NumberAnimation {
                                duration: 120
                            }
                        }
                    }
                }

                contentItem: Item {
                }
            }
        }

        Text {
            objectName: "qualityNote"
            visible: text !== ""
            width: parent.width
            text: root.view.note ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.85)
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
        }
    }

    Column {
        id: incompatible

        objectName: "qualityPrefsIncompatible"
        visible: root.form === "incompatible"
        width: parent.width
        spacing: 10

        Row {
            width: parent.width
            spacing: 8

            Glyph {
                id: warning
                table: LibraryGlyphs

                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "exclamationmark.triangle"
                color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.9)
            }

            Text {
                objectName: "qualityIncompatible"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - warning.width - 8
                text: root.view.incompatibleMessage ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.92)
                font: Theme.font(true, false, false, 12.5, Theme.Medium)
            }
        }

        Text {
            width: parent.width
            text: "Velmorin plays as it always does; the pack is not used until the two match."
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
        }

        Text {
            objectName: "qualityPackPath"
            visible: text !== ""
            width: parent.width
            text: root.view.incompatiblePath ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.34)
            font: Theme.font(true, false, false, 10, Theme.Regular)
        }

        AboutButton {
            library: root.library
        }
    }

    Column {
        id: notSetUp

        objectName: "qualityPrefsNotSetUp"
        visible: root.form === "notSetUp"
        width: parent.width
        spacing: 10

        Text {
            width: parent.width
            text: "Optional. Listens to every loop and retires the worst-sounding ones. A big download, useful for large or poorly labelled libraries."
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.72)
            font: Theme.font(true, false, false, 12, Theme.Light)
        }

        AboutButton {
            library: root.library
        }
    }
}
