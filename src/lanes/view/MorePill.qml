import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// How many lanes are scrolled out of sight below. It takes no clicks; its
// tooltip answers over the capsule only.
OutlinedRect {
    id: root

    property string text: ""
    property string help: ""

    width: label.implicitWidth + 16
    height: 18
    radius: 9
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    color: Qt.rgba(0.09, 0.1, 0.14, 0.72)
    outlineWidth: 0.8
    outlineColor: Theme.whiteOpacity(0.25)

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: Theme.font(false, true, false, 10, Theme.Bold)
        color: Theme.whiteOpacity(0.9)
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: root.help
    }
}
