/*
 * Resamples input block by block and meters it on the way. Position, last frame and level sums
 * carry over between calls, so blocks may have any length.
 */
#include "summon/model/SpeechConverter.h"

#include <algorithm>
#include <cmath>

namespace summon {

// 48000 Hz gives a step of 3. An unusable rate gives 1, which keeps the loop in add moving
// forward.
SpeechConverter::SpeechConverter(double inputRate)
    : step_(inputRate > 0 && std::isfinite(inputRate) ? inputRate / speechSampleRate : 1.0) {}

void SpeechConverter::add(const float* samples, qsizetype count, SpeechChunk& out) {
    if (count <= 0) {
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const float x = samples[i];
        levelSum_ += x * x;
        if (++levelCount_ == levelFrames) {
            const float rms = std::sqrt(levelSum_ / static_cast<float>(levelFrames));
            // An RMS of 0.1 shows as 0.6; from about 0.167 up the level is full.
            out.levels.append(std::min(static_cast<double>(rms) * 6.0, 1.0));
            levelSum_ = 0;
            levelCount_ = 0;
        }
    }
    // Linear interpolation between neighbouring frames; frame -1 is the last
    // frame of the block before.
    const double last = static_cast<double>(count - 1);
    while (position_ < last) {
        const double floor = std::floor(position_);
        const auto i = static_cast<qsizetype>(floor);
        const double f = position_ - floor;
        const double a = i < 0 ? previous_ : samples[i];
        const double b = samples[i + 1];
        const double value = std::clamp(a + (b - a) * f, -1.0, 1.0);
        out.samples.push_back(static_cast<qint16>(std::lround(value * 32767.0)));
        position_ += step_;
    }
    // With step 3 and 1024 frames the position stops at 1023 and becomes -1, which reads previous_
    // next time.
    position_ -= static_cast<double>(count);
    previous_ = samples[count - 1];
}

} // namespace summon
