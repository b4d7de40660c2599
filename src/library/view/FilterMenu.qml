import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Library

// A pill of the filter bar that opens a pull-down list of entries. `entries`
// holds {text, value} objects and {divider: true} lines; picking an entry
// reports its value. An active pill is drawn in its tint; the capsule is its
// hit area. The pill is at most `maxWidth` wide, its title cut at the end
// beyond that; the list is as wide as its widest entry within the window, and
// is made only while it is open (a menu of a thousand folders costs nothing
// while closed). While open, the list holds the keys and the pointer: the
// arrows, Return and typed letters move through and pick its entries as in
// the desktop's menus, Escape or a click beside it closes the list and
// nothing else, and the keys go back to where they were.
Item {
    id: root

    property string title: ""
    property bool active: false
    property color tint: "white"
    property var entries: []
    property real maxWidth: Infinity
    // The pill's width with its whole title.
    readonly property real naturalWidth: label.implicitWidth + pill.spacing + 7 + 18
    readonly property alias menu: popup

    signal picked(var value)

    function tinted(opacity) {
        return Qt.rgba(tint.r, tint.g, tint.b, opacity);
    }

    width: Math.min(naturalWidth, maxWidth)
    height: 24
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    // The list goes with its pill (the Library closing, the bar hidden).
    onVisibleChanged: {
        if (!visible)
            popup.close();
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: root.active ? root.tinted(0.12) : Qt.rgba(0, 0, 0, 0.3)
        outlineWidth: 1
        outlineColor: root.active ? root.tinted(0.5) : Qt.rgba(1, 1, 1, 0.1)
    }

    Row {
        id: pill

        x: 9
        height: parent.height
        spacing: 4

        Text {
            id: label

            objectName: "filterMenuTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.maxWidth - 18 - pill.spacing - 7))
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.active ? root.tint : Qt.rgba(1, 1, 1, 0.6)
            font: Theme.trackedFont(true, false, false, 9.5, Theme.Medium, 0.6)
        }

        Glyph {
            table: LibraryGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            name: "chevron.down"
            weight: 1.4
            opacity: 0.7
            color: label.color
        }
    }

    FontMetrics {
        id: entryMetrics

        font: Theme.font(true, false, false, 11.5, Theme.Regular)
    }

    ClickHandler {
        onTapped: popup.opened ? popup.close() : popup.open()
    }

    Popup {
        id: popup

        // The item that had the keys when the list opened.
        property Item keysBefore: null
        // The widest entry's text, worked out while the list is open.
        readonly property real widest: {
            if (!visible)
                return 0;
            let most = 0;
            for (const entry of root.entries) {
                if (entry.text !== undefined)
                    most = Math.max(most, entryMetrics.advanceWidth(entry.text));
            }
            return most;
        }

        objectName: "filterMenuPopup"
        // The keys come to the list (the window's key rules leave a popup
        // that holds them alone), and a click beside it only closes it: the
        // list keeps the press and closes as it is let go, so that nothing
        // beneath takes the click.
        focus: true
        modal: true
        dim: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnReleaseOutside
        y: root.height + 4
        padding: 4
        // Kept inside the window, moved left where it would run out of it.
        margins: 8
        width: Math.min(Math.max(160, Math.ceil(widest) + 24 + 8), root.Window.width > 0 ? root.Window.width - 16 : Infinity)
        onAboutToShow: keysBefore = root.Window.activeFocusItem
        onClosed: {
            const before = keysBefore;
            keysBefore = null;
            if (before !== null && before.visible)
                before.forceActiveFocus();
        }

        background: OutlinedRect {
            color: "#15171E"
            opacity: 0.97
            radius: 8
            outlineWidth: 1
            outlineColor: Qt.rgba(1, 1, 1, 0.12)
        }

        contentItem: Flickable {
            id: flick

            // Keeps the highlighted entry in sight as the keys move it.
            function reveal(row) {
                const item = entryRepeater.itemAt(row);
                if (item === null)
                    return;
                if (item.y < contentY)
                    contentY = item.y;
                else if (item.y + item.height > contentY + height)
                    contentY = item.y + item.height - height;
            }

            implicitHeight: Math.min(entryColumn.implicitHeight, 420)
            contentHeight: entryColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            // The list's keys: the entries' texts, dividers not chosen.
            MenuKeys {
                id: keys

                objectName: "filterMenuKeys"
                active: popup.visible
                rows: popup.visible ? root.entries.map(entry => entry.divider ? null : entry.text) : []
                onCurrentChanged: flick.reveal(current)
                onChosen: row => {
                    root.picked(root.entries[row].value);
                    popup.close();
                }
            }

            Column {
                id: entryColumn

                width: parent.width

                // An entry is known by its value, so that the one under a
                // held press stays with it when the entries change.
                Repeater {
                    id: entryRepeater

                    model: KeyedList {
                        keyField: "value"
                        values: popup.visible ? root.entries : []
                    }

                    Item {
                        id: entry

                        required property var modelData
                        required property int index

                        width: parent ? parent.width : 0
                        height: modelData.divider ? 9 : 22

                        Rectangle {
                            visible: entry.modelData.divider === true
                            anchors.verticalCenter: parent.verticalCenter
                            x: 6
                            width: parent.width - 12
                            height: 1
                            color: Qt.rgba(1, 1, 1, 0.1)
                        }

                        // The highlight: where the pointer rests or the
                        // keys moved it.
                        Rectangle {
                            objectName: "filterMenuHighlight"
                            visible: !entry.modelData.divider && entry.index === keys.current
                            anchors.fill: parent
                            radius: 5
                            color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.18)
                        }

                        Text {
                            id: entryText

                            objectName: "filterMenuEntry"
                            visible: !entry.modelData.divider
                            x: 12
                            width: parent.width - 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.text === undefined ? "" : entry.modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Qt.rgba(1, 1, 1, 0.88)
                            font: Theme.font(true, false, false, 11.5, Theme.Regular)
                        }

                        HoverHandler {
                            enabled: !entry.modelData.divider
                            onHoveredChanged: keys.pointer(entry.index, hovered) // qmllint disable unqualified
                        }

                        // Takes the press itself (a divider's too), so that
                        // nothing beneath the list sees the click.
                        MouseArea {
                            objectName: "filterMenuEntryArea"
                            anchors.fill: parent
                            onClicked: {
                                if (entry.modelData.divider)
                                    return;
                                // The entries go as the list closes: the
                                // pick is told first.
                                root.picked(entry.modelData.value);
                                popup.close();
                            }
                        }
                    }
                }
            }
        }
    }
}
