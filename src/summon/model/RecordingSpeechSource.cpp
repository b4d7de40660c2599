/*
 * Plays an audio file into the speech pipeline in place of live input. A timer started by open
 * drives next, which reads a block, converts its first channel and hands the chunk to the sink,
 * until the file runs out and the ended callback is called.
 */
#include "summon/model/AudioFileReader.h"
#include "summon/model/SpeechConverter.h"
#include "summon/model/SpeechSources.h"

#include <QTimer>
#include <memory>
#include <vector>

namespace summon {

namespace {

class RecordingSource final : public SpeechAudioSource {
public:
    RecordingSource(QString path, bool paced)
        : path_(std::move(path))
        , paced_(paced) {}

    std::optional<QString> open(Sink sink, Ended ended) override {
        // A returned text means failure, and nothing means the source is running. The callbacks
        // are stored only after the format check, which also keeps the sample rate division below
        // from dividing by zero.
        if (!reader_.open(path_) || reader_.format().sampleRate <= 0 ||
            reader_.format().channels <= 0) {
            return QStringLiteral("No microphone input is available.");
        }
        sink_ = std::move(sink);
        ended_ = std::move(ended);
        converter_ = std::make_unique<SpeechConverter>(reader_.format().sampleRate);
        timer_ = std::make_unique<QTimer>();
        const double seconds = SpeechConverter::levelFrames / reader_.format().sampleRate;
        // When paced, a tick comes about once per block's playing time, cut to whole milliseconds.
        // An interval of 0 fires whenever the event loop is free, so the file goes through as fast
        // as it can be processed.
        timer_->setInterval(paced_ ? static_cast<int>(seconds * 1000) : 0);
        timer_->setTimerType(Qt::PreciseTimer);
        // The timer belongs to this object, so destroying the source also ends the ticks that
        // capture it.
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { next(); });
        timer_->start();
        return std::nullopt;
    }

    void close() override {
        if (timer_) {
            timer_->stop();
        }
    }

private:
    void next() {
        const qint64 frames = reader_.readBlock(SpeechConverter::levelFrames);
        if (frames <= 0) {
            // Stopping before the callback keeps later ticks from reporting the end again.
            timer_->stop();
            if (ended_) {
                ended_();
            }
            return;
        }
        first_.resize(static_cast<std::size_t>(frames));
        for (qint64 i = 0; i < frames; ++i) {
            first_[static_cast<std::size_t>(i)] = reader_.sample(i, 0);
        }
        SpeechChunk chunk;
        converter_->add(first_.data(), frames, chunk);
        sink_(chunk);
    }

    QString path_;
    bool paced_;
    AudioFileReader reader_;
    std::unique_ptr<SpeechConverter> converter_;
    std::unique_ptr<QTimer> timer_;
    std::vector<float> first_;
    Sink sink_;
    Ended ended_;
};

} // namespace

SpeechSourceFactory recordingSourceFactory(const QString& path, bool paced) {
    return [path, paced]() -> std::unique_ptr<SpeechAudioSource> {
        return std::make_unique<RecordingSource>(path, paced);
    };
}

} // namespace summon
