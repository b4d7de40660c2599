// The seed card's waveform: 180 peaks from the first 40 s of a 48 kHz stereo
// 16-bit WAVE file (a minute long, so the cut applies), and of a 3-minute
// 44.1 kHz stereo MP3 through the system's decoder. It runs on a worker
// thread; goal for the WAVE file: under 20 ms, so the waveform shows as the
// card appears.

#include "BenchApp.h"
#include "summon/model/SeedPeaks.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void appendLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

QByteArray minuteOfStereo() {
    constexpr quint32 rate = 48000;
    constexpr quint32 frames = rate * 60;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(frames) * 4);
    for (quint32 f = 0; f < frames; ++f) {
        const auto v = static_cast<qint16>(20000 * std::sin(f * 0.01) * std::sin(f * 0.00001));
        appendLe(data, static_cast<quint16>(v), 2);
        appendLe(data, static_cast<quint16>(-v), 2);
    }
    QByteArray out("RIFF");
    appendLe(out, 36 + static_cast<quint32>(data.size()), 4);
    out += "WAVEfmt ";
    appendLe(out, 16, 4);
    appendLe(out, 1, 2);
    appendLe(out, 2, 2);
    appendLe(out, rate, 4);
    appendLe(out, rate * 4, 4);
    appendLe(out, 4, 2);
    appendLe(out, 16, 2);
    out += "data";
    appendLe(out, static_cast<quint32>(data.size()), 4);
    return out + data;
}

void read_seed_peaks(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.wav"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(minuteOfStereo());
    file.close();
    for (auto _ : state) {
        QList<double> peaks = summon::readSeedPeaks(path, summon::seedPeakCount);
        benchmark::DoNotOptimize(peaks);
    }
}
BENCHMARK(read_seed_peaks)->Unit(benchmark::kMillisecond);

// Only the first 40 s of the three minutes are decoded.
void read_seed_peaks_mp3(benchmark::State& state) {
    bench::ensureGuiApplication(); // the decoder's messages need an application
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("ffmpeg is not installed: no MP3 to read");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.mp3"));
    QProcess encoder;
    encoder.start(ffmpeg, {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                           "sine=frequency=220:sample_rate=44100:duration=180", "-ac", "2", "-c:a",
                           "libmp3lame", "-b:a", "192k", path});
    if (!encoder.waitForFinished(-1) || encoder.exitCode() != 0) {
        state.SkipWithError("ffmpeg could not make the MP3");
        return;
    }
    for (auto _ : state) {
        QList<double> peaks = summon::readSeedPeaks(path, summon::seedPeakCount);
        benchmark::DoNotOptimize(peaks);
        if (peaks.size() != summon::seedPeakCount) {
            state.SkipWithError("the MP3 gave no waveform");
            break;
        }
    }
}
BENCHMARK(read_seed_peaks_mp3)->Unit(benchmark::kMillisecond);

} // namespace
