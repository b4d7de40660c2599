import QtQuick
import Velmorin.UI
import Velmorin.Play

// The loop key (off → 2 → 4 → 8 bars → off) with its bar badge, and the
// LOOP readout under it. The length shown is the pending request's first,
// so a click shows the new length at once.
Column {
    id: loop

    property var shownBars: undefined
    property string valueText: "OFF"
    property string help: ""
    property EngineClient client: null
    property bool motion: true
    readonly property bool on: shownBars !== undefined && shownBars !== null

    signal cycle

    spacing: 10

    Item {
        width: 50
        height: 50

        RoundKeyItem {
            id: key

            objectName: "loopKey"
            x: -bleed
            y: -bleed
            width: parent.width + 2 * bleed
            height: parent.height + 2 * bleed
            style: RoundKeyItem.LoopButton
            symbol: "arrow.triangle.2.circlepath"
            lit: loop.on
            litColor: Theme.aqua
            badge: loop.on ? String(loop.shownBars) : ""
            client: loop.client
            motion: loop.motion
            onClicked: loop.cycle()
        }

        ChromeToolTip {
            hovered: key.hovered
            text: loop.help
        }
    }

    Column {
        spacing: 2

        Text {
            text: "LOOP"
            color: loop.on ? Theme.aqua : Qt.rgba(1, 1, 1, 0.75)
            font: Theme.trackedFont(false, false, false, 11.5, Theme.Semibold, 1.6)
        }

        Text {
            objectName: "loopValue"
            text: loop.valueText
            color: loop.on ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85) : Qt.rgba(1, 1, 1, 0.6)
            font: Theme.font(true, true, false, 11, Theme.Light)
        }
    }
}
