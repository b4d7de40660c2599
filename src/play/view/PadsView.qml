import QtQuick
import Velmorin.UI
import Velmorin.Play

// The four pads, square, 16 pt apart: each shows the client's pad at its
// position (or the default one), its key, and flashes when its hit counter
// moves. A click hits the pad at that position, exactly as its key does.
Row {
    id: row

    property EngineClient client: null
    property ClientLink link: null
    property bool motion: true
    property var keys: ["Z", "X", "C", "V"]
    readonly property var faces: PlayTexts.pads(client !== null ? client.pads : [], keys)
    readonly property real side: Math.max((width - 3 * spacing) / 4, 0)

    spacing: 16
    height: side

    // The marked lines read ids outside the delegate, which Qt 6.4's lint flags.
    Repeater {
        model: 4

        Item {
            id: slot

            required property int index
            readonly property var face: row.faces[index] // qmllint disable unqualified

            width: row.side // qmllint disable unqualified
            height: row.side // qmllint disable unqualified

            PadItem {
                id: pad

                objectName: "pad" + slot.index
                x: -bleed
                y: -bleed
                width: parent.width + 2 * bleed
                height: parent.height + 2 * bleed
                client: row.client // qmllint disable unqualified
                motion: row.motion // qmllint disable unqualified
                label: slot.face.label
                keyCap: slot.face.key
                color: slot.face.color
                hit: row.client !== null && row.client.feedback ? row.client.feedback.padHits[slot.index] : 0 // qmllint disable unqualified
                onClicked: {
                    if (row.link !== null) // qmllint disable unqualified
                        row.link.hitPad(slot.index);
                }
            }

            // Over the whole pad; the pad takes the hover (and shows the
            // pointing hand) itself.
            ChromeToolTip {
                hovered: pad.faceHovered
                text: slot.face.tooltip
            }
        }
    }
}
