#pragma once

// Makes the SUMMON model's speech input: this computer's microphone and
// recogniser on their worker thread (or the recording named by
// VELMORIN_SPEECH_FEED, fed as if said), and no permission to ask. The model's
// own stops (summoning, closing, Esc) stop it without reading.

namespace engine {
class TimeBase;
}

namespace summon {

class SummonModel;
class SpeechInput;

SpeechInput* installSpeech(SummonModel& model, engine::TimeBase& time);

} // namespace summon
