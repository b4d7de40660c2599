#pragma once

// Turns input audio of any rate into the recogniser's 16 kHz samples, and
// measures the input's level once per 1024 input frames on the way.

#include "summon/model/SpeechDevices.h"

namespace summon {

class SpeechConverter {
public:
    // Frames per level.
    static constexpr qsizetype levelFrames = 1024;

    explicit SpeechConverter(double inputRate);

    // Adds `count` frames of one channel (samples -1..1) and appends what
    // they give to `out`.
    void add(const float* samples, qsizetype count, SpeechChunk& out);

private:
    double step_;         // input frames per output sample
    double position_ = 0; // of the next output sample, from the block's start
    float previous_ = 0;  // the last frame of the block before
    float levelSum_ = 0;
    qsizetype levelCount_ = 0;
};

} // namespace summon
