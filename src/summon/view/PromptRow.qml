import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The prompt row: one wide capsule holding the Intent button, the field for
// the words (the draft's text) and, at its right end, a spinner while the
// words are read or "↩ read it" while they differ from the last reading;
// beside it the microphone orb's place. Return in the field reads the words
// first and summons the second time. The field takes the keyboard focus
// 0.35 s after the panel opens.
Item {
    id: row

    property SummonModel summon: null

    readonly property SummonDraft draft: summon ? summon.draft : null
    readonly property SummonConversation talk: summon ? summon.conversation : null
    readonly property var intent: draft ? draft.intent : ({})
    readonly property string words: draft ? intent.text : ""
    readonly property var speechNote: talk ? talk.speechNote : undefined
    readonly property bool hasNote: speechNote !== undefined && speechNote !== null
    readonly property bool parsing: talk !== null && talk.parsing
    readonly property bool showReadIt: !parsing && words.length > 0 && talk !== null && words !== talk.lastParsedText
    // A paste longer than the field holds was cut: said under the words for
    // a few seconds.
    property bool pasteCut: false
    readonly property string noteText: hasNote ? speechNote : (pasteCut ? SummonFormat.promptCutNote() : "")

    Item {
        id: capsule

        objectName: "promptCapsule"
        width: row.width - 18 - orbSlot.width
        height: row.height

        SoftGlow {
            anchors.fill: parent
            cornerRadius: height / 2
            deviation: 5
            offsetY: 4
            color: Qt.rgba(0, 0, 0, 0.5)
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "#191E56"
                }

                GradientStop {
                    position: 1
                    color: "#0E1135"
                }
            }
        }

        CapsuleOutline {
            objectName: "promptOutline"
            anchors.fill: parent
            topOpacity: field.activeFocus ? 0.34 : 0.22
            bottomOpacity: 0.05
        }

        IntentButton {
            id: intentButton

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            summon: row.summon
        }

        Item {
            id: fieldStack

            anchors.left: intentButton.right
            anchors.right: trailing.left
            height: parent.height

            TextInput {
                id: field

                objectName: "promptField"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: TextInput.AlignHCenter
                clip: true
                text: row.words
                font: Theme.fontFor(text, true, false, true, 19, Theme.Light)
                color: Qt.rgba(1, 1, 1, 0.92)
                selectionColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.35)
                selectByMouse: true
                maximumLength: SummonFormat.promptLimit()
                Keys.onPressed: event => {
                    event.accepted = event.matches(StandardKey.Paste);
                    if (event.accepted)
                        row.paste();
                }
                onTextEdited: {
                    if (row.draft)
                        row.draft.setText(text);
                }
                onAccepted: {
                    if (row.summon)
                        row.summon.words.submitWords();
                }
                onActiveFocusChanged: row.tellFocus(activeFocus)
            }

            Text {
                objectName: "promptPlaceholder"
                anchors.fill: field
                visible: field.text.length === 0
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font: Theme.fontFor(text, true, false, true, 19, Theme.Light)
                // Disabled while the panel slides out: it keeps what it said.
                text: !enabled ? text : row.hasNote ? row.speechNote : (row.talk && row.talk.listening ? "listening\u2026" : "describe the song or just say it")
                color: row.hasNote ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.75) : Qt.rgba(1, 1, 1, 0.42)
            }

            Text {
                objectName: "promptNote"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                visible: row.noteText.length > 0 && row.words.length > 0
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: row.noteText
                font: Theme.font(true, false, false, 10, Theme.Regular)
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.8)
            }
        }

        Item {
            id: trailing

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: row.parsing ? spinner.width + 16 : (row.showReadIt ? readIt.implicitWidth + 18 : 0)
            height: parent.height

            BusySpinner {
                id: spinner

                objectName: "promptSpinner"
                anchors.verticalCenter: parent.verticalCenter
                x: 0
                width: 16
                height: 16
                visible: row.parsing
                running: row.parsing
            }

            Text {
                id: readIt

                objectName: "promptReadIt"
                anchors.verticalCenter: parent.verticalCenter
                x: 0
                visible: row.showReadIt
                text: "\u21a9 read it"
                textFormat: Text.PlainText
                font: Theme.font(true, false, false, 10.5, Theme.Medium)
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85)

                ClickHandler {
                    enabled: readIt.visible
                    onTapped: {
                        if (row.summon)
                            row.summon.words.parseSummonText(row.words);
                    }
                }
            }
        }
    }

    // The microphone orb's place, 70 × 70, overhanging the row.
    Item {
        id: orbSlot

        objectName: "micOrbSlot"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 70
        height: 70

        MicOrb {
            anchors.fill: parent
            summon: row.summon
        }
    }

    // A paste: the clipboard's text, read once (an owner may take long to
    // hand a long text over), cut to the room the field has left, in place
    // of the selection; like the field's own paste it is an undo step of its
    // own, and the cursor ends after it.
    function paste() {
        const from = field.selectionStart;
        const to = field.selectionEnd;
        const taken = SummonFormat.promptPaste(field.maximumLength - field.length + to - from);
        row.pasteCut = taken.cut;
        if (taken.cut)
            cutNoteTimer.restart();
        if (taken.text.length === 0 && from === to)
            return;
        row.endUndoStep();
        field.remove(from, to);
        field.insert(from, taken.text);
        row.endUndoStep();
    }

    // A move of the cursor ends the field's undo step: there and back.
    function endUndoStep() {
        const at = field.cursorPosition;
        if (field.length === 0)
            return;
        field.cursorPosition = at > 0 ? at - 1 : at + 1;
        field.cursorPosition = at;
    }

    // The model's copy of the field's focus, for the window's key rules. A
    // row that goes away with the focus tells that it has lost it: its field
    // reports nothing as it is destroyed.
    function tellFocus(focused) {
        if (row.talk && row.talk.fieldFocused !== focused)
            row.talk.fieldFocused = focused;
    }

    Component.onDestruction: {
        if (field.activeFocus)
            row.tellFocus(false);
    }

    Timer {
        id: cutNoteTimer

        interval: 6000
        onTriggered: row.pasteCut = false
    }

    // The field takes the keys a moment after the row is made; the intent
    // menu open by then keeps them, and the field takes them once it has
    // closed.
    Timer {
        interval: 350
        running: true
        onTriggered: {
            if (row.talk && row.talk.menuOpen)
                restart();
            else
                field.forceActiveFocus();
        }
    }
}
