/*
 * Parses the chunk structure of a WAVE or AIFF file into one Format, then streams the raw frames
 * in blocks and decodes single samples on demand. open must succeed first: it picks readWave or
 * readAiff by the file's first 12 bytes and leaves the file positioned at the first frame.
 * readBlock then reads on from there without seeking, replacing block_ each time, and sample
 * decodes from that block using format_. Both parsers check the sizes that the later arithmetic
 * divides by, and limit the frame count to what the file holds.
 */
#include "summon/model/AudioFileReader.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace summon {

namespace {

constexpr int maxChannels = 64;
constexpr int maxChunks = 4096; // chunks looked at before the data is found

// WAVE format tags.
constexpr quint16 wavePcm = 1;
constexpr quint16 waveFloat = 3;
constexpr quint16 waveExtensible = 0xFFFE;

quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 be16(const char* p) {
    return qFromBigEndian<quint16>(p);
}
quint32 be32(const char* p) {
    return qFromBigEndian<quint32>(p);
}

// The 80-bit IEEE extended real of an AIFF header; 0 when it makes no
// sense as a sample rate.
double extendedReal(const char* p) {
    // The value is the 64-bit mantissa times a power of two, with 16383 as the exponent's bias and
    // 63 fraction bits. For 44100 the exponent field is 16398 and the mantissa 44100 * 2^48, which
    // ldexp scales by 2^-48. A negative, infinite or zero number gives 0, which readAiff then
    // rejects as a rate.
    const quint16 head = be16(p);
    const quint64 mantissa = qFromBigEndian<quint64>(p + 2);
    const int exponent = static_cast<int>(head & 0x7FFF);
    if ((head & 0x8000) != 0 || exponent == 0x7FFF || mantissa == 0) {
        return 0;
    }
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return std::isfinite(value) ? value : 0;
}

// Reads exactly `size` bytes; false when the file ends first.
bool readExactly(QFile& file, char* into, qint64 size) {
    return file.read(into, size) == size;
}

// Integers are divided by half their range, so 16-bit -32768 becomes -1 and 32767 falls just short
// of 1. Floats are rebuilt from their bits with memcpy, once the byte order is settled. A float
// that is not 4 bytes is read as 8, which relies on the parsers accepting no other size.
float sampleAt(const char* p, const AudioFileReader::Format& f) {
    double value = 0;
    if (f.floating) {
        if (f.bytesPerSample == 4) {
            const quint32 bits = f.bigEndian ? be32(p) : le32(p);
            float real = 0;
            std::memcpy(&real, &bits, sizeof real);
            value = real;
        } else {
            const quint64 bits =
                f.bigEndian ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
            double real = 0;
            std::memcpy(&real, &bits, sizeof real);
            value = real;
        }
        if (!std::isfinite(value)) {
            return 0;
        }
    } else {
        const auto byte = [p](int i) { return static_cast<quint8>(p[i]); };
        switch (f.bytesPerSample) {
        case 1:
            // Unsigned bytes have their silence at 128, so 0 becomes -1 and 128 becomes 0.
            value = f.unsignedBytes ? (byte(0) - 128) / 128.0 : static_cast<qint8>(byte(0)) / 128.0;
            break;
        case 2:
            value = static_cast<qint16>(f.bigEndian ? be16(p) : le16(p)) / 32768.0;
            break;
        case 3: {
            // The three bytes go into the top of a 32-bit word so that their sign bit becomes the
            // word's sign bit. The bytes FF FF FF make 0xFFFFFF00, which is -256, and dividing by
            // 2^31 gives -1 / 2^23 as it should for 24 bits.
            const quint32 raw =
                f.bigEndian
                    ? (quint32(byte(0)) << 24) | (quint32(byte(1)) << 16) | (quint32(byte(2)) << 8)
                    : (quint32(byte(2)) << 24) | (quint32(byte(1)) << 16) | (quint32(byte(0)) << 8);
            value = static_cast<qint32>(raw) / 2147483648.0;
            break;
        }
        default:
            value = static_cast<qint32>(f.bigEndian ? be32(p) : le32(p)) / 2147483648.0;
            break;
        }
    }
    return static_cast<float>(value);
}

} // namespace

bool AudioFileReader::open(const QString& path) {
    // Clearing everything from an earlier file lets one reader be opened again; the parsers also
    // count on flags such as unsignedBytes starting out false.
    format_ = Format{};
    framesRead_ = 0;
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        return false;
    }
    char head[12];
    if (!readExactly(file_, head, sizeof head)) {
        return false;
    }
    bool ok = false;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        ok = readWave();
    } else if (std::memcmp(head, "FORM", 4) == 0 && std::memcmp(head + 8, "AIFF", 4) == 0) {
        ok = readAiff(false);
    } else if (std::memcmp(head, "FORM", 4) == 0 && std::memcmp(head + 8, "AIFC", 4) == 0) {
        ok = readAiff(true);
    }
    // readBlock reads from the current position, so this seek is what puts it on the first frame.
    // On failure the cleared format has a frameBytes of 0, which makes readBlock return 0.
    if (!ok || !file_.seek(format_.dataOffset)) {
        format_ = Format{};
        return false;
    }
    return true;
}

bool AudioFileReader::readWave() {
    bool haveFormat = false;
    qint64 dataOffset = -1;
    qint64 dataBytes = 0;
    quint16 tag = 0;
    int bits = 0;
    qint64 blockAlign = 0;
    const qint64 fileSize = file_.size();
    // The format and data chunks may come in either order, and the walk stops once both are known.
    // Unknown chunks are skipped by their size.
    for (int chunk = 0; chunk < maxChunks && !(haveFormat && dataOffset >= 0); ++chunk) {
        char header[8];
        if (!readExactly(file_, header, sizeof header)) {
            break;
        }
        // Widening the unsigned 32-bit size to 64 bits keeps it positive and lets the sums with
        // file positions below go without overflow.
        const qint64 size = le32(header + 4);
        const qint64 start = file_.pos();
        if (std::memcmp(header, "fmt ", 4) == 0) {
            char fmt[40] = {};
            // A longer format chunk is read only up to the 40 bytes used here; the seek at the end
            // of the loop is counted from `start`, so it still lands on the next chunk.
            if (size < 16 || !readExactly(file_, fmt, std::min<qint64>(size, sizeof fmt))) {
                return false;
            }
            tag = le16(fmt);
            format_.channels = le16(fmt + 2);
            format_.sampleRate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            bits = le16(fmt + 14);
            if (tag == waveExtensible) {
                if (size < 40) {
                    return false;
                }
                tag = le16(fmt + 24); // the sub-format GUID begins with the tag
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            dataOffset = start;
            // A declared size beyond the end of the file is cut to the bytes that are there.
            dataBytes = std::min(size, fileSize - start);
            if (haveFormat) {
                break;
            }
        }
        // Chunks are padded to an even size.
        if (!file_.seek(start + size + (size & 1))) {
            break;
        }
    }
    if (!haveFormat || dataOffset < 0) {
        return false;
    }
    // Bit depths round up to whole bytes, so 20-bit samples take 3.
    format_.bytesPerSample = (bits + 7) / 8;
    if (tag == wavePcm) {
        format_.floating = false;
        format_.unsignedBytes = format_.bytesPerSample == 1;
        if (format_.bytesPerSample < 1 || format_.bytesPerSample > 4) {
            return false;
        }
    } else if (tag == waveFloat) {
        format_.floating = true;
        if (format_.bytesPerSample != 4 && format_.bytesPerSample != 8) {
            return false;
        }
    } else {
        return false;
    }
    if (format_.channels < 1 || format_.channels > maxChannels || !(format_.sampleRate > 0)) {
        return false;
    }
    const qint64 packed = static_cast<qint64>(format_.channels) * format_.bytesPerSample;
    // Padding after a frame is honoured through a larger block align, while one that is too small,
    // or 0, gives way to the packed size. With at least one channel and one byte per sample, the
    // division below cannot be by 0.
    format_.frameBytes = std::max(blockAlign, packed);
    format_.dataOffset = dataOffset;
    format_.frames = std::max<qint64>(dataBytes, 0) / format_.frameBytes;
    return true;
}

bool AudioFileReader::readAiff(bool compressed) {
    bool haveCommon = false;
    qint64 dataOffset = -1;
    qint64 dataBytes = 0;
    qint64 declaredFrames = 0;
    int bits = 0;
    // Plain AIFF carries no compression type, so this default sends it through the same choice as
    // an AIFC file marked NONE.
    QByteArray compression = QByteArrayLiteral("NONE");
    const qint64 fileSize = file_.size();
    for (int chunk = 0; chunk < maxChunks && !(haveCommon && dataOffset >= 0); ++chunk) {
        char header[8];
        if (!readExactly(file_, header, sizeof header)) {
            break;
        }
        const qint64 size = be32(header + 4);
        const qint64 start = file_.pos();
        if (std::memcmp(header, "COMM", 4) == 0) {
            char common[22] = {};
            const qint64 wanted = compressed ? 22 : 18;
            if (size < wanted || !readExactly(file_, common, wanted)) {
                return false;
            }
            format_.channels = be16(common);
            declaredFrames = be32(common + 2);
            bits = be16(common + 6);
            format_.sampleRate = extendedReal(common + 8);
            if (compressed) {
                compression = QByteArray(common + 18, 4);
            }
            haveCommon = true;
        } else if (std::memcmp(header, "SSND", 4) == 0) {
            char sound[8];
            if (size < 8 || !readExactly(file_, sound, sizeof sound)) {
                return false;
            }
            const qint64 offset = be32(sound);
            // The sound chunk opens with 8 bytes of its own, the first four being an offset to the
            // first frame. An offset beyond the chunk makes dataBytes negative, which counts as no
            // data further down.
            dataOffset = start + 8 + offset;
            dataBytes = std::min(size - 8 - offset, fileSize - dataOffset);
        }
        if (!file_.seek(start + size + (size & 1))) {
            break;
        }
    }
    if (!haveCommon || dataOffset < 0) {
        return false;
    }
    format_.bytesPerSample = (bits + 7) / 8;
    format_.bigEndian = true;
    if (compression == "NONE" || compression == "twos") {
        format_.floating = false;
    } else if (compression == "sowt") {
        format_.floating = false;
        format_.bigEndian = false;
    } else if (compression == "fl32" || compression == "FL32") {
        format_.floating = true;
        // The type name fixes the size of a float, whatever bit depth the header gave.
        format_.bytesPerSample = 4;
    } else if (compression == "fl64" || compression == "FL64") {
        format_.floating = true;
        format_.bytesPerSample = 8;
    } else {
        return false;
    }
    if ((!format_.floating && (format_.bytesPerSample < 1 || format_.bytesPerSample > 4)) ||
        format_.channels < 1 || format_.channels > maxChannels || !(format_.sampleRate > 0)) {
        return false;
    }
    format_.frameBytes = static_cast<qint64>(format_.channels) * format_.bytesPerSample;
    format_.dataOffset = dataOffset;
    // The smaller count wins: 1000 declared frames of 4 bytes with 3200 bytes present give 800.
    format_.frames = std::min(declaredFrames, std::max<qint64>(dataBytes, 0) / format_.frameBytes);
    return true;
}

qint64 AudioFileReader::readBlock(qint64 count) {
    if (format_.frameBytes <= 0) {
        return 0;
    }
    const qint64 perBlock = std::max<qint64>(blockBytes / format_.frameBytes, 1);
    // The limit on remaining frames matters because other chunks may follow the sound data and
    // would otherwise be read as samples. At 4 bytes a frame, one block holds at most 16384
    // frames.
    const qint64 frames = std::min({count, perBlock, format_.frames - framesRead_});
    if (frames <= 0) {
        return 0;
    }
    block_.resize(frames * format_.frameBytes);
    const qint64 got = file_.read(block_.data(), block_.size());
    // Only whole frames count. After a short read the block keeps its requested size, so the
    // caller must go by the returned number and not look at frames beyond it.
    const qint64 whole = got > 0 ? got / format_.frameBytes : 0;
    framesRead_ += whole;
    return whole;
}

// `frame` counts from the start of the current block, not of the file. Neither index is checked:
// `frame` must be below the last readBlock result and `channel` below the channel count.
float AudioFileReader::sample(qint64 frame, int channel) const {
    return sampleAt(block_.constData() + frame * format_.frameBytes +
                        static_cast<qint64>(channel) * format_.bytesPerSample,
                    format_);
}

} // namespace summon
