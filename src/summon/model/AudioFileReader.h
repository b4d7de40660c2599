#pragma once

// A small streaming reader of uncompressed audio files, the common case of a
// seed: RIFF/WAVE (integer PCM of 8, 16, 24 or 32 bits, 32- and 64-bit
// floats, also in the extensible format) and AIFF/AIFC (big- or
// little-endian integers, 32- and 64-bit floats). It reads a few kilobytes at
// a time: a header that claims more than the file holds, or an absurd rate
// or channel count, never makes it allocate more than one block.

#include <QFile>
#include <QString>

namespace summon {

class AudioFileReader {
public:
    struct Format {
        int channels = 0;
        double sampleRate = 0;
        int bytesPerSample = 0;
        bool floating = false;
        bool bigEndian = false;
        bool unsignedBytes = false; // 8-bit WAVE samples are unsigned
        qint64 frameBytes = 0;      // bytes from one frame to the next
        qint64 dataOffset = 0;
        qint64 frames = 0; // frames actually present in the file
    };

    // Reads the header. False for a file that cannot be opened, is not one of
    // the formats above, or whose header is cut short or inconsistent.
    bool open(const QString& path);
    const Format& format() const { return format_; }

    // Reads the next block of up to `count` frames (never more than
    // `blockBytes` at once). Gives the number of frames read, 0 at the end or
    // on a read error.
    qint64 readBlock(qint64 count);
    // A sample of the block last read, in -1..1 (a sample that is not a finite
    // number reads as 0).
    float sample(qint64 frame, int channel) const;

    // At most this many bytes are read at once.
    static constexpr qint64 blockBytes = 64 * 1024;

private:
    bool readWave();
    bool readAiff(bool compressed);

    QFile file_;
    Format format_;
    qint64 framesRead_ = 0;
    QByteArray block_;
};

} // namespace summon
