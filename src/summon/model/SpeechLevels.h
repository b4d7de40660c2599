#pragma once

// The input levels of the speech input, in arrival order: written by the
// microphone's thread, read by the main thread for the live wave and the
// peaks of what was said. One lock, held only for an append or a copy.

#include <QList>
#include <mutex>

namespace summon {

class SpeechLevels {
public:
    // How many levels are kept; older ones fall off the front.
    static constexpr qsizetype capacity = 240;

    void append(double level);
    void clear();
    QList<double> copy() const;
    // The newest `count` levels (fewer when fewer exist), oldest first.
    QList<double> last(qsizetype count) const;

private:
    mutable std::mutex lock_;
    QList<double> v_;
};

// The peaks of an utterance: the levels cut from the oldest into runs of
// one (under 120 levels) or n / 120 levels, and the largest of each run.
QList<double> spokenPeaksOf(const QList<double>& levels);

// The level of one input buffer: the root mean square of its samples times
// 6, at most 1; 0 for an empty buffer.
double bufferLevel(const float* samples, qsizetype count);

} // namespace summon
