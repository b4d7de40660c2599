#pragma once

#include <QList>
#include <optional>

namespace lanes {

// The input level and the live peaks of the take being recorded. Plain
// storage, written with every snapshot and read by the views while they draw;
// it never notifies. Times are wall-clock seconds on the client's clock.
class LiveRec {
public:
    struct Level {
        double value = 0;
        double hold = 0;
    };

    double level = 0;
    double hold = 0;
    double levelT = 0;
    QList<double> peaks;
    double peaksSpanBeats = 0;
    std::optional<double> startedAt;
    std::optional<double> stoppedAt;
    double bpm = 90;

    // The level at time t, falling away since it was set.
    Level levelAt(double t) const;

    // Takes new live peaks (an unchanged list, judged by its count and last
    // value, is skipped) and works out the beats they cover.
    void updatePeaks(const QList<double>& next, std::optional<double> peaksPerBar, double now);

    // Moves the local start of the take halfway towards the engine's elapsed
    // beats when the two drift apart by more than 0.05 beats.
    void alignStart(double elapsedBeats, double now);
};

} // namespace lanes
