#pragma once

// The two devices of the speech worker, each made and used on the worker's
// own thread only: the audio source (the microphone, or a recording in tests
// and demos) and the recogniser that turns its samples into words.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace summon {

// The recogniser's sample rate: 16 kHz, mono, 16-bit.
inline constexpr int speechSampleRate = 16000;

// A piece of input: samples at the recogniser's rate, and the levels of the
// input buffers they came from (one per buffer of up to 1024 frames).
struct SpeechChunk {
    std::vector<qint16> samples;
    QList<double> levels;
};

class SpeechAudioSource {
public:
    using Sink = std::function<void(const SpeechChunk&)>;
    // Called when the source stops by itself (a recording ran out, the
    // device went away).
    using Ended = std::function<void()>;

    virtual ~SpeechAudioSource() = default;
    // Opens the input; from then on audio reaches `sink` on this thread.
    // Returns the note to show when it cannot open.
    virtual std::optional<QString> open(Sink sink, Ended ended) = 0;
    // Stops delivering at once. Closing twice does nothing.
    virtual void close() = 0;
};

class SpeechRecogniser {
public:
    virtual ~SpeechRecogniser() = default;
    // Starts an utterance; false when the recogniser cannot.
    virtual bool begin() = 0;
    // Adds samples; returns false on a recognition error.
    virtual bool feed(const qint16* samples, qsizetype count) = 0;
    // What was heard so far, already in the words the reader takes.
    virtual QString hypothesis() = 0;
    // Ends the utterance and returns the final words ("" when none).
    virtual QString end() = 0;
};

// Made on the worker's thread, each when first needed.
using SpeechSourceFactory = std::function<std::unique_ptr<SpeechAudioSource>()>;
using SpeechRecogniserFactory = std::function<std::unique_ptr<SpeechRecogniser>()>;

} // namespace summon
