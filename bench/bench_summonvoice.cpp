// The SUMMON panel's voice and seed while listening: one frame of the level
// wave (90 live bars), of the transcript strip's marked reading cut at the
// head, of the mic orb and of the seed's waveform (180 peaks), each painted
// into an image; and the speech worker's share of a microphone buffer (1024
// frames at 48 kHz brought to the recogniser's 16 kHz with its level, then
// through the voice gate).
// Goals: each frame well under 1 ms so that 30 frames a second cost the
// surface nothing; the buffer under 20 µs (a buffer arrives every 21 ms).

#include "BenchApp.h"
#include "summon/model/SpeechConverter.h"
#include "summon/model/SpeechGate.h"
#include "summon/model/SummonConversation.h"
#include "summon/view/MicOrbFace.h"
#include "summon/view/SeedWave.h"
#include "summon/view/StripWave.h"
#include "summon/view/TranscriptLine.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

template <class Item> void paintFrames(benchmark::State& state, Item& item, int w, int h) {
    item.setWidth(w);
    item.setHeight(h);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void strip_wave_live(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::StripWave wave;
    QList<double> levels;
    for (int i = 0; i < 90; ++i) {
        levels.append(0.1 + 0.8 * std::abs(std::sin(i * 0.3)));
    }
    wave.setValues(levels);
    wave.setLive(true);
    paintFrames(state, wave, 170, 28);
}
BENCHMARK(strip_wave_live);

void transcript_reading(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::SummonConversation talk(nullptr);
    talk.setLastParsedText(QStringLiteral(
        "something dark and cinematic with a slow burn, no drums, ninety bpm in F minor, "
        "half time, a voice that breathes and a bass that hums under it all"));
    talk.setIgnored({QStringLiteral("breathes"), QStringLiteral("hums"), QStringLiteral("voice")});
    talk.setUnderstood({{"genre", "cinematic", "cinematic"},
                        {"mood.bright", "0.2", "dark"},
                        {"energy_arc", "rising", "slow burn"},
                        {"palette.drums", "off", "no drums"},
                        {"bpm", "90", "ninety bpm"},
                        {"key", "F minor", "in F minor"},
                        {"bpm", "half-time feel", "half time"}});
    talk.setUnsure({QStringLiteral("bpm")});
    summon::TranscriptLine line;
    line.setConversation(&talk);
    paintFrames(state, line, 420, 38);
}
BENCHMARK(transcript_reading);

// A pasted book read back: 100,000 characters with 3,756 ignored words. Each
// iteration is a new reading (marks found, tail laid out) and its first
// frame. Goal: far under the 100 ms a frame may wait.
void transcript_pasted_book(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::SummonConversation talk(nullptr);
    QString text;
    QStringList ignored;
    for (int i = 0; text.size() < 100000; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        text += word + u' ';
        if (ignored.size() < 3756) {
            ignored.append(word);
        }
    }
    text.truncate(100000);
    talk.setIgnored(ignored);
    talk.setUnderstood({{"genre", "cinematic", "word12"}});
    summon::TranscriptLine line;
    line.setConversation(&talk);
    line.setWidth(420);
    line.setHeight(38);
    QImage image(420, 38, QImage::Format_ARGB32_Premultiplied);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        talk.setLastParsedText(odd ? text : text.left(99999));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        line.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(transcript_pasted_book)->Unit(benchmark::kMillisecond);

void mic_orb_listening(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::MicOrbFace orb;
    orb.setListening(true);
    orb.setTime(12.3);
    paintFrames(state, orb, 118, 118);
}
BENCHMARK(mic_orb_listening);

void seed_wave(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::SeedWave wave;
    QList<double> peaks;
    for (int i = 0; i < 180; ++i) {
        peaks.append(std::abs(std::sin(i * 0.11)) * 0.9);
    }
    wave.setValues(peaks);
    paintFrames(state, wave, 230, 46);
}
BENCHMARK(seed_wave);

// The same canvas without peaks: what the frame itself costs.
void seed_wave_flat(benchmark::State& state) {
    bench::ensureGuiApplication();
    summon::SeedWave wave;
    paintFrames(state, wave, 230, 46);
}
BENCHMARK(seed_wave_flat);

// Alternate buffers of a voice and of a quiet room, so that the gate opens,
// passes, closes and holds as it does while someone speaks.
void speech_buffer(benchmark::State& state) {
    summon::SpeechConverter converter(48000);
    summon::SpeechGate gate;
    gate.reset();
    std::vector<qint16> voiced;
    std::vector<float> buffer(1024);
    std::vector<float> quiet(1024);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = 0.3F * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
        quiet[i] = 0.003F * static_cast<float>(std::sin(static_cast<double>(i) * 1.7));
    }
    std::size_t n = 0;
    for (auto _ : state) {
        const std::vector<float>& in = (n++ / 32) % 2 ? buffer : quiet;
        summon::SpeechChunk chunk;
        converter.add(in.data(), static_cast<qsizetype>(in.size()), chunk);
        voiced.clear();
        gate.add(chunk.samples.data(), static_cast<qsizetype>(chunk.samples.size()), voiced);
        benchmark::DoNotOptimize(voiced.data());
    }
}
BENCHMARK(speech_buffer);

} // namespace
