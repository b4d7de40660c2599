/*
 * Builds complete audio files in memory from a function that gives the value of each sample, so a
 * test can state its sound as arithmetic. wav() and aiff() call the signal frame by frame and
 * channel by channel, which interleaves the samples, and encode them through appendSample() into a
 * buffer. The headers are written after that, because their size fields need the finished buffer's
 * length. The byte helpers append in a fixed byte order whatever the host's, and write() puts the
 * result on disk.
 */
#pragma once

// Small audio files written by hand for the seed tests: RIFF/WAVE and AIFF
// with the sample formats the reader knows, and headers that lie.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace audio {

// A sample value in -1..1 for a frame and channel.
using Signal = std::function<double(qint64 frame, int channel)>;

inline void le16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
inline void le32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
inline void be16(QByteArray& out, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
inline void be32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

enum class Sample { Int16, Int24, Float32 };

// Integer kinds clamp to -1..1 and scale by the largest positive value, so -1 becomes -32767 and
// -32768 is not produced; 0.5 gives 16383.5, which lround takes to 16384. Float32 stores the value
// unclamped, so a signal may go beyond full scale there.
inline void appendSample(QByteArray& out, double v, Sample kind, bool bigEndian) {
    switch (kind) {
    case Sample::Int16: {
        const auto s = static_cast<qint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        bigEndian ? be16(out, static_cast<quint16>(s)) : le16(out, static_cast<quint16>(s));
        break;
    }
    case Sample::Int24: {
        const auto s = static_cast<qint32>(std::lround(std::clamp(v, -1.0, 1.0) * 8388607));
        // The low three bytes are taken out by shifts and appended in the wanted order; two's
        // complement keeps the sign, so -1 is ff ff ff.
        const char lo = static_cast<char>(s & 0xff), mid = static_cast<char>((s >> 8) & 0xff),
                   hi = static_cast<char>((s >> 16) & 0xff);
        if (bigEndian) {
            out.append(hi).append(mid).append(lo);
        } else {
            out.append(lo).append(mid).append(hi);
        }
        break;
    }
    case Sample::Float32: {
        const float f = static_cast<float>(v);
        quint32 bits = 0;
        // Copies the float's bit pattern; a cast would turn 1.0 into the integer 1 instead of
        // 3f800000.
        std::memcpy(&bits, &f, sizeof bits);
        bigEndian ? be32(out, bits) : le32(out, bits);
        break;
    }
    }
}

inline int bytesOf(Sample kind) {
    return kind == Sample::Int16 ? 2 : kind == Sample::Int24 ? 3 : 4;
}

// A WAVE file; `declaredBytes` overrides the data chunk's size field.
inline QByteArray wav(int channels, quint32 rate, qint64 frames, const Signal& signal,
                      Sample kind = Sample::Int16, std::optional<quint32> declaredBytes = {}) {
    QByteArray data;
    for (qint64 f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            appendSample(data, signal(f, c), kind, false);
        }
    }
    const int bytes = bytesOf(kind);
    QByteArray out("RIFF");
    le32(out, static_cast<quint32>(36 + data.size()));
    out += "WAVEfmt ";
    le32(out, 16);
    le16(out, kind == Sample::Float32 ? 3 : 1);
    le16(out, static_cast<quint16>(channels));
    le32(out, rate);
    le32(out, rate * static_cast<quint32>(channels * bytes));
    le16(out, static_cast<quint16>(channels * bytes));
    le16(out, static_cast<quint16>(bytes * 8));
    out += "LIST"; // a chunk the reader skips
    // The size counts the three text bytes but not the padding after them, so a reader has to step
    // over one byte more to land on the data chunk.
    le32(out, 3);
    out += "abc";
    out += '\0'; // padding to an even size
    out += "data";
    le32(out, declaredBytes.value_or(static_cast<quint32>(data.size())));
    out += data;
    return out;
}

// An 80-bit extended real, for the AIFF sample rate.
inline void extended(QByteArray& out, double value) {
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent); // value = m · 2^e, 0.5 <= m < 1
    // frexp keeps m below 1 while the format stores a leading 1 bit, hence e - 1: 44100 is 0.673 ·
    // 2^16, so the exponent field is 15 + 16383 = 16398 and the mantissa begins with the bytes ac
    // 44.
    be16(out, static_cast<quint16>(exponent - 1 + 16383));
    const auto bits = static_cast<quint64>(std::ldexp(mantissa, 64));
    char b[8];
    qToBigEndian(bits, b);
    out.append(b, 8);
}

// A big-endian AIFF file of 16-bit samples.
inline QByteArray aiff(int channels, double rate, qint64 frames, const Signal& signal) {
    QByteArray data;
    for (qint64 f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            appendSample(data, signal(f, c), Sample::Int16, true);
        }
    }
    QByteArray comm;
    be16(comm, static_cast<quint16>(channels));
    be32(comm, static_cast<quint32>(frames));
    be16(comm, 16);
    extended(comm, rate);
    QByteArray out("FORM");
    // Counts the form type (4), the COMM header (8) and body (18), the SSND header (8), its two
    // zero fields (8) and the samples.
    be32(out, static_cast<quint32>(4 + 8 + comm.size() + 8 + 8 + data.size()));
    out += "AIFFCOMM";
    be32(out, static_cast<quint32>(comm.size()));
    out += comm;
    out += "SSND";
    be32(out, static_cast<quint32>(8 + data.size()));
    be32(out, 0);
    be32(out, 0);
    out += data;
    return out;
}

inline bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace audio
