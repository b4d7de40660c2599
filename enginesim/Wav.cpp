/*
 * Builds 16-bit PCM WAV files in memory: a 44-byte header, then the sample data. The header's
 * numbers pass through two helpers that write little-endian whatever the host, as RIFF requires.
 * One builder fills the data with zeros and the other wraps samples it is given. The file writer
 * saves the silent kind through QSaveFile, so the target path changes only once everything is
 * written.
 */
#include "Wav.h"

#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

void appendLe32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray silentWav(double seconds, int sampleRate, int channels) {
    // NaN and infinity give an empty sound, as clamp alone would let NaN through to llround. Other
    // lengths are held to 0 to 600 seconds.
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 600.0) : 0.0;
    const auto frames = static_cast<quint32>(std::llround(clamped * sampleRate));
    // Two bytes per sample: one second of stereo at 44100 Hz is 44100 frames of 4 bytes, 176400
    // bytes of data.
    const quint32 blockAlign = static_cast<quint32>(channels) * 2;
    const quint32 dataBytes = frames * blockAlign;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    out += "RIFF";
    // The RIFF size leaves out its own tag and length field, 8 of the 44 header bytes.
    appendLe32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    appendLe32(out, 16);
    appendLe16(out, 1); // PCM
    appendLe16(out, static_cast<quint16>(channels));
    appendLe32(out, static_cast<quint32>(sampleRate));
    appendLe32(out, static_cast<quint32>(sampleRate) * blockAlign);
    appendLe16(out, static_cast<quint16>(blockAlign));
    appendLe16(out, 16);
    out += "data";
    appendLe32(out, dataBytes);
    out.append(static_cast<qsizetype>(dataBytes), '\0');
    return out;
}

QByteArray pcm16Wav(const QByteArray& samples, int sampleRate, int channels) {
    const quint32 blockAlign = static_cast<quint32>(channels) * 2;
    const auto dataBytes = static_cast<quint32>(samples.size());
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    out += "RIFF";
    appendLe32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    appendLe32(out, 16);
    appendLe16(out, 1); // PCM
    appendLe16(out, static_cast<quint16>(channels));
    appendLe32(out, static_cast<quint32>(sampleRate));
    appendLe32(out, static_cast<quint32>(sampleRate) * blockAlign);
    appendLe16(out, static_cast<quint16>(blockAlign));
    appendLe16(out, 16);
    out += "data";
    appendLe32(out, dataBytes);
    out += samples;
    return out;
}

bool writeSilentWav(const QString& path, double seconds, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = silentWav(seconds);
    // If opening or writing fails, commit() is never reached and an earlier file at path stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace enginesim
