import QtQuick
import Velmorin.UI
import Velmorin.Play

// The four song knobs, Energy, Wander, Length and Tone, each an equal share
// of the width. They show the client's knobs and hand every change to the
// link's setKnob, which shows it at once and sends it at most every 0.05 s.
Row {
    id: row

    property EngineClient client: null
    property ClientLink link: null
    property bool motion: true
    readonly property var entries: PlayTexts.knobs()

    spacing: 0
    height: 132

    // The marked lines read ids outside the delegate, which Qt 6.4's lint flags.
    Repeater {
        model: row.entries

        Item {
            id: slot

            required property var modelData
            required property int index

            width: row.width / 4 // qmllint disable unqualified
            height: 132

            KnobItem {
                id: knob

                objectName: "knob" + slot.modelData.title
                x: -bleed
                y: -bleed
                width: parent.width + 2 * bleed
                height: parent.height + 2 * bleed
                client: row.client // qmllint disable unqualified
                motion: row.motion // qmllint disable unqualified
                title: slot.modelData.title
                lower: slot.modelData.lower
                upper: slot.modelData.upper
                defaultValue: slot.modelData.defaultValue
                step: slot.modelData.step
                format: slot.modelData.format
                value: row.client !== null ? row.client.knobs[slot.modelData.engineName] : slot.modelData.defaultValue // qmllint disable unqualified
                onValueRequested: value => {
                    if (row.link !== null)
                        row.link.setKnob(slot.modelData.engineName, value);
                }
            }

            // Over the knob's dial and title; the knob takes the hover itself.
            ChromeToolTip {
                hovered: knob.faceHovered
                text: slot.modelData.tooltip
            }
        }
    }
}
