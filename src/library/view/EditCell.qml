import QtQuick
import Velmorin.UI
import Velmorin.Library

// A row's key or tempo: the value with where it came from, or, while this
// cell's edit is open, a small field with its hint. A tap opens the edit;
// Return commits it (Escape is the Library's: it drops it).
Item {
    id: root

    required property LibraryModel library
    property var fileId
    property string field: "key"
    property string value: ""
    property var tag
    property bool dim: false
    readonly property bool editing: library.panel.editOpen && library.panel.editId === fileId && library.panel.editField === field
    // The pointer is over the open field (the field sets it: a page of rows
    // makes no field until one is edited).
    property bool fieldHovered: false
    // The pointer is over the value or the open field: the cell's own
    // control, where the row's help does not show.
    readonly property bool hovered: editing ? fieldHovered : valueHover.hovered

    height: 20 + 1 + 12

    Item {
        id: shown

        objectName: "editValue"
        visible: !root.editing
        width: Math.min(parent.width, valueRow.implicitWidth + 8)
        height: 20

        Rectangle {
            anchors.fill: parent
            radius: 5
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, valueHover.hovered ? 0.2 : 0)
        }

        Row {
            id: valueRow

            x: 4
            height: parent.height
            spacing: 3

            Text {
                objectName: "editValueText"
                anchors.verticalCenter: parent.verticalCenter
                // A long value gives way within the column (the pencil keeps
                // its room).
                width: Math.min(implicitWidth, Math.max(0, root.width - 8 - 8 - valueRow.spacing))
                elide: Text.ElideRight
                maximumLineCount: 1
                text: root.value
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, root.dim ? 0.3 : 0.88)
                font: Theme.font(true, true, false, 12, Theme.Regular)
            }

            Glyph {
                table: LibraryGlyphs
                anchors.verticalCenter: parent.verticalCenter
                visible: valueHover.hovered
                width: 8
                height: 8
                name: "pencil"
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }

        HoverHandler {
            id: valueHover

            cursorShape: Qt.IBeamCursor
        }

        ClickHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.library.beginCellEdit(root.fileId, root.field)
        }

        RowTip {
            hovered: valueHover.hovered
            text: root.field === "key" ? "Edit the key" : "Edit the tempo"
        }
    }

    SourceTag {
        x: 4
        y: 21
        width: parent.width - 4
        visible: !root.editing
        tag: root.tag
    }

    Loader {
        active: root.editing
        sourceComponent: Item {
            width: 58
            height: 33

            Component.onDestruction: root.fieldHovered = false // qmllint disable unqualified

            HoverHandler {
                id: fieldHover

                onHoveredChanged: root.fieldHovered = fieldHover.hovered // qmllint disable unqualified
            }

            SoftGlow {
                objectName: "editGlow"
                width: 58
                height: 20
                cornerRadius: 5
                deviation: 2
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.4)
            }

            OutlinedRect {
                width: 58
                height: 20
                radius: 5
                color: Qt.rgba(0, 0, 0, 0.5)
                outlineWidth: 1
                outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.8)
            }

            TextInput {
                id: input

                objectName: "editInput"
                x: 5
                width: 48
                height: 20
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                text: root.library.panel.editText // qmllint disable unqualified
                color: "white"
                selectionColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.4)
                font: Theme.font(true, true, false, 12, Theme.Medium)
                onTextEdited: root.library.panel.setEditText(text) // qmllint disable unqualified
                onAccepted: root.library.commitLibraryEdit() // qmllint disable unqualified
                // Qt.callLater is a method the linter (Qt 6.4) does not know.
                // qmllint disable type
                Component.onCompleted: Qt.callLater(() => {
                        if (input)
                            input.forceActiveFocus();
                    })
                // qmllint enable type
            }

            Text {
                y: 21
                text: root.field === "key" ? "e.g. F#m, Bb \u00b7 \u21a9" : "20\u2013400 \u00b7 \u21a9" // qmllint disable unqualified
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.7)
                font: Theme.font(true, false, false, 8, Theme.Regular)
            }
        }
    }
}
