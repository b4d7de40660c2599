import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The Intent button at the left end of the prompt capsule: opens and closes
// the intent menu. The capsule is its hit area.
Item {
    id: button

    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null

    objectName: "intentButton"
    width: label.implicitWidth + 36
    height: 40
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#1F2564"
            }

            GradientStop {
                position: 1
                color: "#121641"
            }
        }
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, hover.hovered || (button.talk && button.talk.menuOpen) ? 0.3 : 0.16)
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 10

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Intent"
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 15, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.85)
        }

        Glyph {
            table: SummonGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            name: "chevron.down"
            weight: 1.4
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (button.talk)
                button.talk.menuOpen = !button.talk.menuOpen;
        }
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: "Start from the song\u2019s intent or a preset"
    }
}
