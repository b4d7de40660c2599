import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The intent menu: start again from the song's intent, apply a built-in
// preset, or clear the words. Any row closes the menu.
Item {
    id: menu

    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null
    readonly property var entries: SummonFormat.menuRows(talk !== null && talk.serverIntent !== undefined && talk.serverIntent !== null)

    // What a row does; then the menu closes.
    function act(entry) {
        const s = menu.summon;
        if (!s)
            return;
        if (entry.kind === "song")
            s.shaping.startFromSong();
        else if (entry.kind === "preset")
            s.shaping.applyPreset(entry.genre);
        else
            s.shaping.clearWords();
        s.conversation.menuOpen = false;
    }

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

    // The menu holds the keys while it is shown: the arrows, Return and
    // typed letters move through and choose its rows.
    MenuKeys {
        id: keys

        objectName: "intentMenuKeys"
        active: menu.visible
        rows: menu.entries.map(entry => entry.title)
        onChosen: row => menu.act(menu.entries[row])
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
                values: menu.entries
            }

            MenuRow {
                required property var modelData
                required property int index

                width: parent ? parent.width : 0
                objectName: "menuRow_" + (modelData.kind === "preset" ? modelData.genre : modelData.kind)
                symbol: modelData.symbol
                title: modelData.title
                detail: modelData.detail
                highlighted: index === keys.current // qmllint disable unqualified
                onPointed: inside => keys.pointer(index, inside)
                onActivated: menu.act(modelData) // qmllint disable unqualified
            }
        }
    }
}
