/*
 * Captures the default microphone and passes converted speech chunks to a sink. open() chooses the
 * device and format, builds the converter and starts the audio source; after that, arriving data
 * drives read(), which takes one float per frame through the converter to the sink. A source that
 * stops with an error calls the ended callback instead. close() ends the capture, and the
 * destructor calls it too.
 */
#include "platform/PulseDefaults.h"
#include "summon/model/SpeechConverter.h"
#include "summon/model/SpeechSources.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>
#include <memory>
#include <vector>

namespace summon {

namespace {

QString errorText(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError:
        // Leads to the general text below, which is used when start() gives no device yet reports
        // no error.
        break;
    case QAudio::OpenError:
        return QStringLiteral("the device could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the device could not be read");
    case QAudio::UnderrunError:
        return QStringLiteral("the device stopped delivering sound");
    case QAudio::FatalError:
        return QStringLiteral("the device failed");
    }
    return QStringLiteral("unknown error");
}

// How long the sound server may take to name its default input.
constexpr int defaultInputWaitMs = 1000;

// The system's default input as it is now: the sound server's, where one
// answers (the toolkit reads its own default once, when it starts), else the
// toolkit's.
QAudioDevice currentDefaultInput() {
    // This can hold the caller for up to a second. An id that matches none of the toolkit's inputs
    // falls through to the toolkit's default.
    if (const std::optional<QString> id = platform::readDefaultInputId(defaultInputWaitMs)) {
        const QByteArray wanted = id->toUtf8();
        for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
            if (device.id() == wanted) {
                return device;
            }
        }
    }
    return QMediaDevices::defaultAudioInput();
}

// The default input, asked for 16 kHz mono 16-bit when it takes that, else in
// its own format, which the converter brings to the recogniser's.
class MicrophoneSource final : public SpeechAudioSource {
public:
    ~MicrophoneSource() override { close(); }

    // Returns nothing on success, otherwise a message saying why there is no capture.
    std::optional<QString> open(Sink sink, Ended ended) override {
        const QAudioDevice device = currentDefaultInput();
        if (device.isNull()) {
            return QStringLiteral("No microphone input is available.");
        }
        QAudioFormat format;
        format.setSampleRate(speechSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            // Rate, channel count and sample type may now all differ from the request, so the code
            // below reads them from the format and not from the constants.
            format = device.preferredFormat();
        }
        // Even the preferred format can be unusable. Stopping here keeps a zero rate away from the
        // converter.
        if (format.sampleRate() <= 0 || format.channelCount() <= 0 ||
            format.sampleFormat() == QAudioFormat::Unknown) {
            return QStringLiteral("No microphone input is available.");
        }
        format_ = format;
        sink_ = std::move(sink);
        ended_ = std::move(ended);
        converter_ = std::make_unique<SpeechConverter>(format.sampleRate());
        source_ = std::make_unique<QAudioSource>(device, format);
        // The duration is in microseconds, so this is 200 ms: at 16 kHz mono 16-bit, 3200 frames
        // or 6400 bytes. It has to be set before start() to take effect.
        source_->setBufferSize(format.bytesForDuration(200000));
        // The returned device belongs to the audio source and goes with it, which is why close()
        // also clears the pointer.
        io_ = source_->start();
        if (!io_ || source_->error() != QAudio::NoError) {
            // The error is read before the source that holds it is destroyed.
            const QString why = errorText(source_->error());
            source_.reset();
            return QStringLiteral("The microphone did not open: ") + why;
        }
        QObject::connect(io_, &QIODevice::readyRead, io_, [this] { read(); });
        QObject::connect(source_.get(), &QAudioSource::stateChanged, source_.get(),
                         [this](QAudio::State state) {
                             // A stop without an error, such as the one close() asks for, is not
                             // reported as an ending.
                             if (state == QAudio::StoppedState && source_ &&
                                 source_->error() != QAudio::NoError && ended_) {
                                 ended_();
                             }
                         });
        return std::nullopt;
    }

    void close() override {
        // Makes a second close harmless, including the destructor's after an explicit one.
        if (source_) {
            source_->stop();
            source_.reset();
            io_ = nullptr;
        }
    }

private:
    void read() {
        if (!io_) {
            return;
        }
        const QByteArray data = io_->readAll();
        const int frameBytes = format_.bytesPerFrame();
        if (frameBytes <= 0) {
            return;
        }
        // A frame holds one sample per channel, and reading at its start picks the first channel.
        // Stereo 16-bit has 4-byte frames, so 1920 bytes give 480 values.
        const qsizetype frames = data.size() / frameBytes;
        first_.resize(static_cast<std::size_t>(frames));
        const char* bytes = data.constData();
        for (qsizetype i = 0; i < frames; ++i) {
            first_[static_cast<std::size_t>(i)] =
                format_.normalizedSampleValue(bytes + i * frameBytes);
        }
        SpeechChunk chunk;
        converter_->add(first_.data(), frames, chunk);
        // A short read may complete neither samples nor levels; the sink is not called with an
        // empty chunk.
        if (!chunk.samples.empty() || !chunk.levels.isEmpty()) {
            sink_(chunk);
        }
    }

    QAudioFormat format_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;
    std::unique_ptr<SpeechConverter> converter_;
    std::vector<float> first_;
    Sink sink_;
    Ended ended_;
};

} // namespace

SpeechSourceFactory microphoneSourceFactory() {
    return
        []() -> std::unique_ptr<SpeechAudioSource> { return std::make_unique<MicrophoneSource>(); };
}

} // namespace summon
