/*
 * Works out a WAVE file's playing time from its leading bytes. audioFileSeconds reads a bounded
 * prefix and wavSecondsFromHeader walks its chunks, keeping the format's values until the data
 * chunk supplies the byte count. The format chunk must therefore come before the data chunk, or
 * there is no result.
 */
#include "platform/WavLength.h"

#include <QFile>

namespace platform {

namespace {

quint32 le32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    // Widen before shifting: a top byte of 0x80 or more would reach the sign bit of an int.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 le16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

// A data chunk header that lies beyond this prefix gives no length.
constexpr qsizetype headerReadLimit = 64 * 1024;

} // namespace

std::optional<double> wavSecondsFromHeader(const QByteArray& header) {
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<quint32> sampleRate;
    std::optional<quint16> blockAlign;
    qsizetype at = 12;
    // Needs a whole 8-byte chunk header. A 16-byte format chunk at 12 has its body at 20, so the
    // next chunk is at 36.
    while (at + 8 <= header.size()) {
        const QByteArray id = header.mid(at, 4);
        const quint32 size = le32(header, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > header.size()) {
                return std::nullopt;
            }
            sampleRate = le32(header, body + 4);
            blockAlign = le16(header, body + 12);
        } else if (id == "data") {
            if (!sampleRate || !blockAlign || *sampleRate == 0 || *blockAlign == 0) {
                return std::nullopt;
            }
            // Integer division drops a partial last frame: 176402 bytes at 4 per frame give 44100
            // frames, or 1 second at 44100 Hz.
            const double frames = static_cast<double>(size / *blockAlign);
            return frames / static_cast<double>(*sampleRate);
        }
        // Chunks are padded to an even size.
        at = body + static_cast<qsizetype>(size) + (size & 1U);
    }
    return std::nullopt;
}

std::optional<double> audioFileSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return wavSecondsFromHeader(file.read(headerReadLimit));
}

} // namespace platform
