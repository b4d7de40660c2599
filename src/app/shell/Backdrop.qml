import QtQuick
import Velmorin

// The window's permanent background: a dark vertical gradient, the drifting
// nebula, a cyan glow above the top edge, a violet glow in the lower right,
// a vignette and film grain, drawn as one picture (BackdropLayers) that is
// composed again only when the nebula has drifted by a pixel. The nebula
// stops drifting while `motion` is off.
Item {
    id: root

    property bool motion: true

    clip: true

    BackdropLayers {
        objectName: "backdropLayers"
        anchors.fill: parent
        motion: root.motion
    }
}
