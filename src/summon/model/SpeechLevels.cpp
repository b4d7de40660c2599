/*
 * Keeps a bounded, locked history of input levels and reduces levels to what the panel draws: the
 * newest few, or the peaks of a whole utterance.
 */
#include "summon/model/SpeechLevels.h"

#include <algorithm>
#include <cmath>

namespace summon {

void SpeechLevels::append(double level) {
    const std::lock_guard<std::mutex> hold(lock_);
    v_.append(level);
    if (v_.size() > capacity) {
        v_.remove(0, v_.size() - capacity);
    }
}

void SpeechLevels::clear() {
    const std::lock_guard<std::mutex> hold(lock_);
    v_.clear();
}

QList<double> SpeechLevels::copy() const {
    const std::lock_guard<std::mutex> hold(lock_);
    // The copy is made before the lock is released, so the caller's list is not changed by later
    // appends.
    return v_;
}

QList<double> SpeechLevels::last(qsizetype count) const {
    const std::lock_guard<std::mutex> hold(lock_);
    // A negative count gives an empty list, and 90 asked of 30 held gives all 30.
    const qsizetype n = std::clamp<qsizetype>(count, 0, v_.size());
    return v_.mid(v_.size() - n);
}

QList<double> spokenPeaksOf(const QList<double>& levels) {
    const qsizetype n = levels.size();
    QList<double> peaks;
    if (n == 0) {
        return peaks;
    }
    // 239 levels give runs of 1 and so 239 peaks; 240 give runs of 2 and 120 peaks. A last run may
    // be shorter, hence the extra place reserved.
    const qsizetype bucket = n < 120 ? 1 : n / 120;
    peaks.reserve(n / bucket + 1);
    for (qsizetype start = 0; start < n; start += bucket) {
        const qsizetype end = std::min(n, start + bucket);
        peaks.append(*std::max_element(levels.cbegin() + start, levels.cbegin() + end));
    }
    return peaks;
}

double bufferLevel(const float* samples, qsizetype count) {
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    float sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        sum += samples[i] * samples[i];
    }
    const float rms = std::sqrt(sum / static_cast<float>(count));
    // An rms of 0.1 gives 0.6; from about 0.167 up the level stays at 1.
    return std::min(static_cast<double>(rms) * 6.0, 1.0);
}

} // namespace summon
