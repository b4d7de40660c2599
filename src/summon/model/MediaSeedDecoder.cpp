#include "summon/model/SeedDecoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Seed decoding through QtMultimedia's decoder (GStreamer on Linux).

namespace summon {

namespace {

// A decoder that has said nothing for this long is given up, so that a stuck
// pipeline never holds a worker thread for good.
constexpr int decoderSilenceMs = 30'000;

// Appends the loudest sample of each of the first `frames` frames.
template <typename Sample, typename Level>
void appendFrameLevels(const QAudioBuffer& buffer, qint64 frames, std::vector<float>& levels,
                       Level level) {
    const int channels = buffer.format().channelCount();
    const Sample* data = buffer.constData<Sample>();
    for (qint64 frame = 0; frame < frames; ++frame, data += channels) {
        float loudest = 0;
        for (int channel = 0; channel < channels; ++channel) {
            loudest = std::max(loudest, level(data[channel]));
        }
        levels.push_back(loudest);
    }
}

// False for a sample format this does not know.
bool appendBufferLevels(const QAudioBuffer& buffer, qint64 frames, std::vector<float>& levels) {
    switch (buffer.format().sampleFormat()) {
    case QAudioFormat::UInt8:
        appendFrameLevels<quint8>(buffer, frames, levels, [](quint8 v) {
            return static_cast<float>(std::abs(static_cast<int>(v) - 128)) / 128.0f;
        });
        return true;
    case QAudioFormat::Int16:
        appendFrameLevels<qint16>(buffer, frames, levels, [](qint16 v) {
            return static_cast<float>(std::abs(static_cast<int>(v))) / 32768.0f;
        });
        return true;
    case QAudioFormat::Int32:
        appendFrameLevels<qint32>(buffer, frames, levels, [](qint32 v) {
            return static_cast<float>(std::fabs(static_cast<double>(v)) / 2147483648.0);
        });
        return true;
    case QAudioFormat::Float:
        appendFrameLevels<float>(buffer, frames, levels,
                                 [](float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; });
        return true;
    default:
        return false;
    }
}

enum class Outcome {
    Decoded,
    Failed,
    // The decoder's own sample format cannot be handed over as it is
    // (planar or 24-bit samples): try again with a converted one.
    NeedsConversion,
};

struct Attempt {
    Outcome outcome = Outcome::Failed;
    DecodedLevels decoded;
};

// Floats at a common rate, two channels: what any decoder's output can be
// converted to.
QAudioFormat convertedFormat() {
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Float);
    format.setSampleRate(44100);
    format.setChannelCount(2);
    return format;
}

// One run of the decoder over the start of the file, in `format`, or in the
// decoder's own format when that is not valid.
Attempt decodeOnce(const QString& path, double seconds, const QAudioFormat& format) {
    const bool native = !format.isValid();
    // Declared before the decoder so that they outlive it: it stops when it
    // is destroyed, and nothing it says afterwards reaches them.
    QEventLoop loop;
    QTimer silence;
    Attempt attempt;
    qint64 wanted = -1; // frames to keep, known with the first buffer
    bool done = false;

    QAudioDecoder decoder;
    if (!decoder.isSupported()) {
        return attempt;
    }
    const auto end = [&](Outcome outcome) {
        if (!done) {
            done = true;
            attempt.outcome = outcome;
            loop.quit();
        }
    };
    // Before the first frame, a decoder whose own format does not come
    // through gets its second chance.
    const auto fail = [&] {
        end(native && wanted < 0 ? Outcome::NeedsConversion : Outcome::Failed);
    };
    std::vector<float>& levels = attempt.decoded.levels;
    // The decoder says a buffer is ready from its own thread; the queued
    // calls land in this thread's loop.
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        silence.start();
        while (!done && decoder.bufferAvailable()) {
            const QAudioBuffer buffer = decoder.read();
            const QAudioFormat got = buffer.format();
            if (!buffer.isValid() || got.channelCount() < 1 || got.sampleRate() < 1) {
                fail(); // a sample format QtMultimedia does not hand over
                break;
            }
            if (wanted < 0) {
                attempt.decoded.sampleRate = got.sampleRate();
                wanted = static_cast<qint64>(std::floor(seconds * got.sampleRate()));
                levels.reserve(static_cast<std::size_t>(std::max<qint64>(wanted, 0)));
            }
            const qint64 frames =
                std::min<qint64>(buffer.frameCount(), wanted - static_cast<qint64>(levels.size()));
            if (!appendBufferLevels(buffer, frames, levels)) {
                fail();
            } else if (static_cast<qint64>(levels.size()) >= wanted) {
                end(Outcome::Decoded); // the rest of the file is not needed
            }
        }
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] { end(Outcome::Decoded); });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, fail);
    silence.setSingleShot(true);
    silence.setInterval(decoderSilenceMs);
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { end(Outcome::Failed); });

    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    silence.start();
    decoder.start();
    if (!done) { // an error may come at once
        loop.exec();
    }
    decoder.stop();
    return attempt;
}

} // namespace

std::optional<DecodedLevels> decodeSeedLevels(const QString& path, double seconds) {
    // The decoder's own format first: its frames as they are. Decoders that
    // give planar or 24-bit samples are run again with conversion.
    Attempt attempt = decodeOnce(path, seconds, QAudioFormat{});
    if (attempt.outcome == Outcome::NeedsConversion) {
        attempt = decodeOnce(path, seconds, convertedFormat());
    }
    if (attempt.outcome != Outcome::Decoded) {
        return std::nullopt;
    }
    return std::move(attempt.decoded);
}

} // namespace summon
