import QtQuick
import Velmorin.UI
import Velmorin.Play

// CLEAR in its 62 pt column: hold 0.3 s to clear the song (a short click
// shows HOLD); flashes on every clear, however it came.
Item {
    id: clear

    property EngineClient client: null
    property bool motion: true
    property bool active: false

    signal clearRequested

    width: 62
    implicitHeight: 74
    height: implicitHeight

    ClearButtonItem {
        id: item

        objectName: "clearButton"
        x: -bleed
        y: -bleed
        width: parent.width + 2 * bleed
        height: parent.height + 2 * bleed
        client: clear.client
        motion: clear.motion
        active: clear.active
        hits: clear.client && clear.client.feedback ? clear.client.feedback.clearHits : 0
        debugHold: clear.client && clear.client.feedback ? clear.client.feedback.debugClearHold : undefined
        onClearRequested: clear.clearRequested()
    }

    // Over the button and its label; the button takes the hover itself.
    ChromeToolTip {
        hovered: item.faceHovered
        text: PlayTexts.clearTooltip()
    }
}
