#pragma once

#include <QHash>
#include <QString>

namespace engine {

// Smoothed meter values per lane and for the master output. Plain storage:
// it takes new levels with every snapshot and never notifies; the meters
// read it when they redraw.
class LiveMix {
public:
    struct Meter {
        double v = 0;    // latest level
        double hold = 0; // held peak, falling 0.5 per second
        double t = 0;    // time of the last store
        bool operator==(const Meter&) const = default;

        // Stores a level at `now` with the falling peak hold.
        void store(double level, double now);
    };

    // The lane meter of `role` (created when missing) takes the level.
    void meterSet(const QString& role, double level, double now) { lanes[role].store(level, now); }

    QHash<QString, Meter> lanes;
    Meter master;
};

} // namespace engine
