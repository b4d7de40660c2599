import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The SUMMON button: a glowing capsule whose sheen sweeps across every 6 s,
// all the time it is on screen, on a fresh song as on a playing one. Idle it
// reads SUMMON; while a mid-song summon waits for its bar it shows the ring
// counting the beats and ON THE BAR. The capsule is its hit area; a click
// summons the draft.
Item {
    id: button

    property EngineClient client: null
    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null
    // The panel is disabled while it slides out (a landed summon closes
    // it): the button keeps what it showed as the panel began to go.
    readonly property bool leaving: !enabled
    property bool pending: leaving ? pending : talk !== null && talk.pendingSince !== undefined && talk.pendingSince !== null
    property bool fresh: leaving ? fresh : talk !== null && talk.transportStopped

    objectName: "summonButton"
    height: 60
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: 14
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.35)
    }

    SoftGlow {
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: 6
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, hover.hovered ? 0.75 : 0.5)
    }

    SummonCapsule {
        id: capsule

        objectName: "summonCapsule"
        anchors.fill: parent
        client: button.client
        hovered: hover.hovered
        running: button.visible && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
        // While the song plays the sheen follows every frame the window
        // draws; while it is still, 30 frames a second.
        everyFrame: button.client !== null && button.client.running
        pendingSince: button.leaving ? pendingSince : button.talk ? button.talk.pendingSince : undefined
        pendingDue: button.leaving ? pendingDue : button.talk ? button.talk.pendingDue : undefined
    }

    Row {
        anchors.centerIn: parent
        spacing: 16

        Item {
            visible: !button.pending
            width: idleText.implicitWidth
            height: idleText.implicitHeight

            SourceGlow {
                anchors.fill: idleText
                source: idleText
                revision: idleText.text
                deviation: 4
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.8)
            }

            Text {
                id: idleText

                objectName: "summonIdleText"
                text: "SUMMON"
                textFormat: Text.PlainText
                font: Theme.trackedFont(false, false, false, 30, Theme.Light, 11)
                color: Qt.rgba(1, 1, 1, 0.96)
            }
        }

        Item {
            objectName: "pendingRing"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.pending
            width: 32
            height: 32

            property int beats: capsule.beats

            RingItem {
                anchors.fill: parent
                anchors.margins: -4
                fraction: capsule.fraction
                color: Theme.cyan
                lineWidth: 2.6
                trackOpacity: 0.15
                margin: 4 // room for the arc's light
                glowWidths: [6, 3]
                glowOpacities: [0.18, 0.3]
            }

            Text {
                objectName: "pendingBeats"
                anchors.centerIn: parent
                text: String(capsule.beats)
                textFormat: Text.PlainText
                font: Theme.font(false, true, false, 13, Theme.Semibold)
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        GradientText {
            objectName: "summonPendingText"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.pending
            width: implicitWidth
            height: implicitHeight
            text: "ON THE BAR"
            font: Theme.trackedFont(false, false, false, 24, Theme.Light, 8)
            topColor: "#DDF9FF"
            bottomColor: "#8FEFFF"
        }
    }

    Text {
        objectName: "summonCaption"
        anchors.right: parent.right
        anchors.rightMargin: 34
        anchors.verticalCenter: parent.verticalCenter
        text: SummonFormat.summonCaption(button.pending, button.fresh)
        textFormat: Text.PlainText
        font: Theme.font(true, false, false, 10, Theme.Regular)
        color: Qt.rgba(1, 1, 1, 0.72)
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (button.summon)
                button.summon.landing.summonNow();
        }
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: SummonFormat.summonTooltip(button.fresh)
    }
}
