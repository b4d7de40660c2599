import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The round microphone button of the prompt row (the circle is its hit
// area): a click starts listening, or, while listening, finishes and reads
// what was said. It pulses pink while listening (at most 30 frames a second,
// still otherwise).
Item {
    id: orb

    property SummonModel summon: null

    readonly property SummonConversation talk: summon ? summon.conversation : null
    readonly property SpeechInput speech: summon ? summon.speech : null
    // The panel is disabled while it slides out (closing it stops
    // listening): the orb keeps what it showed as the panel began to go.
    property bool listening: enabled ? talk !== null && talk.listening : listening
    readonly property bool noted: talk !== null && talk.speechNote !== undefined && talk.speechNote !== null && !listening

    objectName: "micOrb"
    width: 70
    height: 70
    containmentMask: HitShape {
        shape: HitShape.Circle
    }

    MicOrbFace {
        id: face

        objectName: "micOrbFace"
        anchors.centerIn: parent
        width: parent.width + 2 * 24
        height: parent.height + 2 * 24
        listening: orb.listening
        noted: orb.noted
        hovered: hover.hovered
    }

    Timer {
        interval: 33
        repeat: true
        running: orb.listening
        onTriggered: face.time = Date.now() / 1000
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        onTapped: {
            if (!orb.speech)
                return;
            if (orb.listening)
                orb.speech.endListening(true);
            else
                orb.speech.beginSpeech();
        }
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: orb.listening ? "Stop listening (it reads what you said)" : "Say it: recognised on this computer only, never sent anywhere"
    }
}
