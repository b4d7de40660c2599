// The waveform of seeds in compressed formats (FLAC, MP3, Ogg Vorbis, Opus,
// AAC in MP4), decoded through the system's decoder, against the WAVE file of
// the same samples. The fixtures are made here with ffmpeg.

#include "AudioFiles.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/SeedPeaks.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A stereo 440 Hz tone at 44.1 kHz, loud for its first half and quiet for
// the second; the quiet half is louder on the right, so both channels count.
// It fades in over 50 ms: an abrupt start makes some encoders overshoot.
double loudThenQuiet(qint64 frame, int channel, qint64 frames) {
    const double time = static_cast<double>(frame) / 44100;
    const double tone = std::sin(2 * std::numbers::pi * 440 * time) * std::min(1.0, time / 0.05);
    const bool firstHalf = frame < frames / 2;
    const double level = firstHalf ? (channel == 0 ? 0.8 : 0.4) : (channel == 0 ? 0.1 : 0.2);
    return level * tone;
}

QByteArray noiseBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(54);
    for (char& byte : bytes) {
        byte = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

} // namespace

class SummonSeedDecodingTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        if (!audio::write(path, bytes)) {
            return {};
        }
        return path;
    }

    // Writes the same 16-bit samples as audio::wav() into `name` with ffmpeg
    // and the given codec options (from raw samples: ffmpeg refuses the test
    // WAVE files' odd chunks). Empty when ffmpeg or the codec is missing.
    QString encode(int channels, int rate, qint64 frames, const audio::Signal& signal,
                   const QString& name, const QStringList& codec) {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            return {};
        }
        QByteArray samples;
        for (qint64 f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                audio::appendSample(samples, signal(f, c), audio::Sample::Int16, false);
            }
        }
        const QString raw = writeFile(name + QStringLiteral(".pcm"), samples);
        const QString out = dir_.filePath(name);
        QProcess process;
        process.start(ffmpeg, QStringList{"-nostdin", "-v", "error", "-y", "-f", "s16le", "-ar",
                                          QString::number(rate), "-ac", QString::number(channels),
                                          "-i", raw} +
                                  codec + QStringList{out});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning("ffmpeg could not make %s: %s", qPrintable(name),
                     process.readAllStandardError().constData());
            return {};
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
            QSKIP("ffmpeg is not installed (scripts/install-deps): the compressed fixtures "
                  "cannot be made");
        }
    }

    void formats_data();
    void formats();
    void onlyTheFirst40Seconds();
    void notAudio_data();
    void notAudio();
    void decodedOnTheModelsWorker();
};

// ---- Formats --------------------------------------------------------------------------

void SummonSeedDecodingTest::formats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codec"); // ffmpeg's options for it
    QTest::addColumn<bool>("lossless");     // the same peaks as the WAVE file

    QTest::newRow("FLAC") << "tone.flac" << QStringList{"-c:a", "flac"} << true;
    QTest::newRow("24-bit FLAC") << "tone24.flac"
                                 << QStringList{"-c:a", "flac", "-sample_fmt", "s32"} << true;
    QTest::newRow("MP3") << "tone.mp3" << QStringList{"-c:a", "libmp3lame", "-b:a", "192k"}
                         << false;
    QTest::newRow("Ogg Vorbis") << "tone.ogg" << QStringList{"-c:a", "libvorbis", "-q:a", "6"}
                                << false;
    QTest::newRow("Opus") << "tone.opus" << QStringList{"-c:a", "libopus", "-b:a", "128k"} << false;
    QTest::newRow("AAC in M4A") << "tone.m4a" << QStringList{"-c:a", "aac", "-b:a", "192k"}
                                << false;
}

void SummonSeedDecodingTest::formats() {
    QFETCH(QString, name);
    QFETCH(QStringList, codec);
    QFETCH(bool, lossless);

    constexpr qint64 frames = 4 * 44100;
    const audio::Signal tone = [](qint64 f, int c) { return loudThenQuiet(f, c, frames); };
    const QString wav = writeFile(QStringLiteral("tone.wav"), audio::wav(2, 44100, frames, tone));
    const QString encoded = encode(2, 44100, frames, tone, name, codec);
    if (encoded.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("ffmpeg cannot make %1 here").arg(name)));
    }

    const QList<double> expected = summon::readSeedPeaks(wav, summon::seedPeakCount);
    const QList<double> peaks = summon::readSeedPeaks(encoded, summon::seedPeakCount);
    QCOMPARE(expected.size(), summon::seedPeakCount);
    if (lossless) {
        QCOMPARE(peaks, expected);
        return;
    }
    // Lossy codecs shift the sound by their delay, pad its end and round its
    // level: the same shape away from the ends and the step in the middle.
    QCOMPARE(peaks.size(), summon::seedPeakCount);
    for (int i = 0; i < summon::seedPeakCount; ++i) {
        if (i < 4 || i >= summon::seedPeakCount - 4 ||
            std::abs(i - summon::seedPeakCount / 2) < 5) {
            continue;
        }
        QVERIFY2(std::fabs(peaks.at(i) - expected.at(i)) < 0.12,
                 qPrintable(QStringLiteral("slice %1: %2, the WAVE file %3")
                                .arg(i)
                                .arg(peaks.at(i))
                                .arg(expected.at(i))));
    }
}

void SummonSeedDecodingTest::onlyTheFirst40Seconds() {
    // Quiet for 40 s, then loud: the loud end is never read, so every slice
    // is as loud as the loudest.
    const audio::Signal quietThenLoud = [](qint64 f, int) { return f < 40 * 8000 ? 0.25 : 1.0; };
    const QString wav =
        writeFile(QStringLiteral("long.wav"), audio::wav(1, 8000, 45 * 8000, quietThenLoud));
    const QString flac =
        encode(1, 8000, 45 * 8000, quietThenLoud, QStringLiteral("long.flac"), {"-c:a", "flac"});
    if (flac.isEmpty()) {
        QSKIP("ffmpeg cannot make FLAC here");
    }
    const QList<double> peaks = summon::readSeedPeaks(flac, summon::seedPeakCount);
    QCOMPARE(peaks, QList<double>(summon::seedPeakCount, 1.0));
    QCOMPARE(peaks, summon::readSeedPeaks(wav, summon::seedPeakCount));
}

// ---- Files that do not decode ----------------------------------------------------------

void SummonSeedDecodingTest::notAudio_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("random bytes named .mp3") << "noise.mp3" << noiseBytes(64 * 1024);
    QTest::newRow("text named .m4a") << "words.m4a" << QByteArray("this is not a song\n");
    QTest::newRow("empty .flac") << "empty.flac" << QByteArray();
    QTest::newRow("an Ogg header and nothing else") << "cut.ogg" << QByteArray("OggS\0\2", 6);
}

void SummonSeedDecodingTest::notAudio() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(summon::readSeedPeaks(path, summon::seedPeakCount), QList<double>());
}

// ---- Through the model -------------------------------------------------------------------

void SummonSeedDecodingTest::decodedOnTheModelsWorker() {
    // The model reads peaks on a pool thread, which runs no event loop of its
    // own: the decoder brings one. With one such thread, the MP3 is read only
    // after the file that does not decode has given up.
    QThreadPool* pool = QThreadPool::globalInstance();
    const auto restore =
        qScopeGuard([pool, was = pool->maxThreadCount()] { pool->setMaxThreadCount(was); });
    pool->setMaxThreadCount(1);
    const QString junk = writeFile(QStringLiteral("junk.mp3"), noiseBytes(16 * 1024));
    const QString mp3 =
        encode(2, 44100, 44100, [](qint64 f, int c) { return loudThenQuiet(f, c, 44100); },
               QStringLiteral("worker.mp3"), {"-c:a", "libmp3lame"});
    if (mp3.isEmpty()) {
        QSKIP("ffmpeg cannot make MP3 here");
    }
    rig::Summon s;
    s.model->seed().setPeaksPath(mp3);
    s.model->seed().loadPeaks(junk); // no longer wanted when it ends
    s.model->seed().loadPeaks(mp3);
    // Starting the system's decoder can take a while on a loaded machine.
    QTRY_COMPARE_WITH_TIMEOUT(s.model->seed().peaks().size(), summon::seedPeakCount, 60000);
    QCOMPARE(*std::max_element(s.model->seed().peaks().cbegin(), s.model->seed().peaks().cend()),
             1.0);
}

VELMORIN_TEST(tst_summon_seeddecoding, SummonSeedDecodingTest, Core)
#include "tst_summon_seeddecoding.moc"
