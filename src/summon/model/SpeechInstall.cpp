/*
 * Builds the speech backend, wraps it in a SpeechInput and hooks that into the model. The worker
 * and the input share one level history, which the worker fills and the input reads.
 */
#include "summon/model/SpeechInstall.h"

#include "summon/model/SpeechInput.h"
#include "summon/model/SpeechSources.h"
#include "summon/model/SpeechWorker.h"
#include "summon/model/SummonModel.h"

#include <QPointer>
#include <memory>

#if VELMORIN_HAS_SPEECH
#include "summon/model/SphinxRecogniser.h"
#endif

namespace summon {

SpeechInput* installSpeech(SummonModel& model, engine::TimeBase& time) {
    auto levels = std::make_shared<SpeechLevels>();
#if VELMORIN_HAS_SPEECH
    const QString feed = qEnvironmentVariable("VELMORIN_SPEECH_FEED");
    SpeechSourceFactory sources =
        feed.isEmpty() ? microphoneSourceFactory() : recordingSourceFactory(feed, true);
    auto* backend = new SpeechWorker(systemRecogniserMissing, std::move(sources),
                                     systemRecogniserFactory(), levels);
#else
    // The check always returns a note, so beginSpeech ends there and the empty factories are not
    // reached.
    auto* backend = new SpeechWorker(
        [] {
            return std::optional<QString>(
                QStringLiteral("Speech recognition isn\u2019t part of this build: type instead."));
        },
        {}, {}, levels);
#endif
    // The worker already holds its own reference to levels, so this last one can be moved.
    auto* speech = new SpeechInput(model, time, backend, std::make_unique<OpenSpeechPermission>(),
                                   std::move(levels));
    model.setSpeech(speech);
    // The hook is kept by the model and may be called after the input is gone; the guarded pointer
    // then makes it do nothing.
    const QPointer<SpeechInput> input(speech);
    model.neighbours().stopSpeech = [input] {
        if (input) {
            input->stopSpeech(false);
        }
    };
    return speech;
}

} // namespace summon
