import QtQuick
import Velmorin.UI
import Velmorin.Summon

// A round button beside the key dial that steps the key a fifth; the disc is
// its hit area.
Item {
    id: button

    property string label: ""
    property string help: ""

    signal clicked

    width: 36
    height: 36
    containmentMask: HitShape {
        shape: HitShape.Circle
    }

    SoftGlow {
        anchors.fill: face
        cornerRadius: width / 2
        deviation: 2
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    // The summon bar's round face: lit from the upper left, rim brighter
    // at the top.
    RoundFace {
        id: face

        anchors.fill: parent
    }

    Text {
        anchors.centerIn: parent
        text: button.label
        textFormat: Text.PlainText
        font: Theme.font(true, false, false, 17, Theme.Regular)
        color: Qt.rgba(1, 1, 1, hover.hovered ? 0.95 : 0.7)
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: button.clicked()
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: button.help
    }
}
