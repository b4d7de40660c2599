#pragma once

#include <QByteArray>
#include <QString>

namespace enginesim {

// A 16-bit PCM RIFF/WAVE file of silence lasting the given seconds.
QByteArray silentWav(double seconds, int sampleRate = 44100, int channels = 2);

// A 16-bit PCM RIFF/WAVE file around the given little-endian samples (channels interleaved).
QByteArray pcm16Wav(const QByteArray& samples, int sampleRate, int channels);

// Writes silentWav to path; on failure returns false and sets error.
bool writeSilentWav(const QString& path, double seconds, QString* error);

} // namespace enginesim
