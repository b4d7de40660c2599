/*
 * Passes on only the stretches of audio that stand out from the background. add cuts the input
 * into frames and measures them, and endFrame compares each level with the lowest recent one.
 * While closed, frames wait in a ring so that openAt can also deliver the start of the voice;
 * while open, they go straight out.
 */
#include "summon/model/SpeechGate.h"

#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// The recogniser's own pre-emphasis: each sample less 0.97 of the one before.
constexpr float emphasis = 0.97F;

} // namespace

// The buffers keep their old contents; with the counts at zero those are not read again.
void SpeechGate::reset() {
    filled_ = 0;
    emphasised_ = 0;
    energy_ = 0;
    levelCount_ = 0;
    levelNext_ = 0;
    heldCount_ = 0;
    heldNext_ = 0;
    open_ = false;
    quiet_ = 0;
}

void SpeechGate::add(const qint16* samples, qsizetype count, std::vector<qint16>& voiced) {
    while (count > 0) {
        const qsizetype run = std::min(count, frameSamples - filled_);
        std::copy(samples, samples + run, frame_.begin() + filled_);
        float energy = 0;
        float before = emphasised_;
        for (qsizetype i = 0; i < run; ++i) {
            const float x = static_cast<float>(samples[i]) * (1.0F / 32768.0F);
            // The last sample is carried across frames and calls, so the filter runs on without a
            // jump at their edges.
            const float e = x - emphasis * before;
            before = x;
            energy += e * e;
        }
        emphasised_ = before;
        energy_ += static_cast<double>(energy);
        filled_ += run;
        samples += run;
        count -= run;
        if (filled_ == frameSamples) {
            endFrame(voiced);
            filled_ = 0;
        }
    }
}

double SpeechGate::floorDb() const {
    // Needs at least one stored level, which endFrame ensures. The ring fills from the front, so
    // the first levelCount_ entries are the valid ones.
    return *std::min_element(levels_.cbegin(), levels_.cbegin() + levelCount_);
}

int SpeechGate::heldSlot(int age) const {
    // Age 0 is the newest frame. Adding heldFrames keeps the index from going negative: with
    // heldNext_ at 0, age 0 is the last slot.
    return (heldNext_ - 1 - age + heldFrames) % heldFrames;
}

const qint16* SpeechGate::held(int age) const {
    return held_.data() + static_cast<std::ptrdiff_t>(heldSlot(age)) * frameSamples;
}

double SpeechGate::heldLevel(int age) const {
    return heldLevels_[static_cast<std::size_t>(heldSlot(age))];
}

void SpeechGate::endFrame(std::vector<qint16>& voiced) {
    // The small term keeps the logarithm finite: a frame of zeros gives -120 dB.
    const double level = 10.0 * std::log10(energy_ / static_cast<double>(frameSamples) + 1e-12);
    energy_ = 0;
    levels_[static_cast<std::size_t>(levelNext_)] = level;
    levelNext_ = (levelNext_ + 1) % floorFrames;
    levelCount_ = std::min(levelCount_ + 1, floorFrames);
    const double floor = floorDb();

    if (open_) {
        // The frame goes out before it is judged, so the quiet frames that lead to closing are
        // delivered too.
        voiced.insert(voiced.end(), frame_.cbegin(), frame_.cend());
        if (level > floor + keepDb && level > silenceDb) {
            quiet_ = 0;
        } else if (++quiet_ >= closeFrames) {
            open_ = false;
            heldCount_ = 0;
        }
        return;
    }

    std::copy(frame_.cbegin(), frame_.cend(),
              held_.begin() + static_cast<std::ptrdiff_t>(heldNext_) * frameSamples);
    heldLevels_[static_cast<std::size_t>(heldNext_)] = level;
    heldNext_ = (heldNext_ + 1) % heldFrames;
    heldCount_ = std::min(heldCount_ + 1, heldFrames);

    int loud = 0;
    for (int age = 0; age < std::min(onsetFrames, heldCount_); ++age) {
        const double l = heldLevel(age);
        if (l > floor + openDb && l > silenceDb) {
            ++loud;
        }
    }
    // The loud frames need not be neighbours, only lie among the newest onsetFrames.
    if (loud >= onsetLoud) {
        openAt(floor, voiced);
    }
}

void SpeechGate::openAt(double floor, std::vector<qint16>& voiced) {
    // Back from the newest frame to where the voice began, across dips of
    // up to `dipFrames`, judged against the floor as it stands now.
    int start = 0;
    int dip = 0;
    for (int age = 1; age < heldCount_ && dip <= dipFrames; ++age) {
        const double l = heldLevel(age);
        if (l > floor + keepDb && l > silenceDb) {
            start = age;
            dip = 0;
        } else {
            ++dip;
        }
    }
    // Counting the age down delivers the oldest frame first. The newest, age 0, is the frame that
    // opened the gate, so endFrame must not add it again.
    for (int age = std::min(start + leadFrames, heldCount_ - 1); age >= 0; --age) {
        const qint16* from = held(age);
        voiced.insert(voiced.end(), from, from + frameSamples);
    }
    open_ = true;
    quiet_ = 0;
    heldCount_ = 0;
}

} // namespace summon
