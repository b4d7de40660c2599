import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The intent menu: start again from the song's intent, apply a built-in
// preset, or clear the words. Any row closes the menu.
Item {
    id: menu

    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null

    objectName: "intentMenu"
    width: 270
    height: rows.implicitHeight + 16

    SoftGlow {
        anchors.fill: parent
        cornerRadius: 14
        deviation: 10
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    OutlinedRect {
        anchors.fill: parent
        radius: 14
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#141846"
            }

            GradientStop {
                position: 1
                color: "#0C0E2F"
            }
        }
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.2)
    }

    // Clicks and the pointer between the rows stay in the menu: nothing it
    // covers is reached or lit through it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Column {
        id: rows

        x: 8
        y: 8
        width: menu.width - 16
        spacing: 2

        // A row is known by what it does (the song's intent, a preset,
        // clearing), so that a row under a held press stays when the
        // song's intent comes or goes.
        Repeater {
            model: KeyedList {
                keyField: "key"
                values: SummonFormat.menuRows(menu.talk !== null && menu.talk.serverIntent !== undefined && menu.talk.serverIntent !== null)
            }

            MenuRow {
                required property var modelData

                width: parent ? parent.width : 0
                objectName: "menuRow_" + (modelData.kind === "preset" ? modelData.genre : modelData.kind)
                symbol: modelData.symbol
                title: modelData.title
                detail: modelData.detail
                onActivated: {
                    const s = menu.summon;
                    if (!s)
                        return;
                    if (modelData.kind === "song")
                        s.shaping.startFromSong();
                    else if (modelData.kind === "preset")
                        s.shaping.applyPreset(modelData.genre);
                    else
                        s.shaping.clearWords();
                    s.conversation.menuOpen = false;
                }
            }
        }
    }
}
