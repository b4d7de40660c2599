import QtQuick
import Velmorin.UI
import Velmorin.Play

// The EXPORT capsule in its frame; a click (ignored while rendering) asks to
// toggle the export menu. The frame is the anchor the export menu is placed
// from.
Item {
    id: button

    property EngineClient client: null
    property bool motion: true
    // The export menu is open: the capsule glows.
    property bool menuOpen: false

    signal toggled

    implicitWidth: face.faceWidth
    implicitHeight: 30
    width: implicitWidth
    height: implicitHeight

    ExportFaceItem {
        id: face

        objectName: "exportFace"
        x: -bleed
        y: -bleed
        width: parent.width + 2 * bleed
        height: parent.height + 2 * bleed
        client: button.client
        motion: button.motion
        menuOpen: button.menuOpen
        onClicked: button.toggled()
    }

    ChromeToolTip {
        hovered: face.hovered
        text: face.tooltip
    }
}
