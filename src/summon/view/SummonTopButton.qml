import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The top bar's SUMMON button: opens the panel, or closes it keeping the
// draft. The capsule is its hit area.
Item {
    id: button

    property SummonModel summon: null

    objectName: "summonTopButton"
    implicitWidth: row.implicitWidth + 26
    implicitHeight: 26
    width: implicitWidth
    height: implicitHeight
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    SoftGlow {
        hollow: true
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: hover.hovered ? 4.5 : 3
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, hover.hovered ? 0.32 : 0.12)
    }

    GlassShape {
        anchors.fill: parent
        radius: height / 2
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: hover.hovered ? 0.5 : 0.26
        shadow: false
        bodyOpacity: 0.7
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 7

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12

            SourceGlow {
                anchors.fill: sparkles
                source: sparkles
                deviation: 2
                color: Qt.rgba(1, 0.604, 0.235, 0.8)
            }

            Glyph {
                id: sparkles
                table: SummonGlyphs

                anchors.fill: parent
                name: "sparkles"
                color: Theme.gold
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "SUMMON"
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 11.5, Theme.Regular, 2.4)
            color: Qt.rgba(1, 1, 1, hover.hovered ? 0.98 : 0.86)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Ctrl+K"
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 9.5, Theme.Medium)
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (!button.summon)
                return;
            if (button.summon.conversation.open)
                button.summon.closeSummon(false);
            else
                button.summon.openSummon();
        }
    }

    // Not over the open panel: the dim that then covers the button takes the
    // hover without the button seeing it leave.
    ChromeToolTip {
        hovered: hover.hovered && !(button.summon && button.summon.conversation.open)
        text: "Summon: the song\u2019s intent: genre, mood, key, tempo, length, arc, seed, palette, feel (Ctrl+K). Mid-song it lands on the next bar."
    }
}
