#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace engine {

// Every song is in 4/4: four beats make a bar.
inline constexpr double beatsPerBar = 4;

// The musical clock between snapshots: from the last anchor it runs on at
// the current tempo for at most one second, so when snapshots stop the
// shown position stops one second of music later. Four beats make a bar.
// Every operation is pure arithmetic on the fields, for a moment t in
// seconds on the client's time base; none allocates or changes the clock.
class LiveClock {
public:
    struct LanePhase {
        double phase = 0; // loop phase 0..1 at the anchor
        double beats = 0; // the clock's beats at that moment
        double bars = 0;  // loop length in bars
        bool operator==(const LanePhase&) const = default;
    };

    struct Countdown {
        double progress = 0; // 0..1 through the current bar
        double left = 0;     // beats left
        bool operator==(const Countdown&) const = default;
    };

    explicit LiveClock(double createdAt = 0)
        : anchorTime(createdAt) {}

    double beats(double t) const;
    double barPosition(double t) const { return beats(t) / beatsPerBar; }
    double beatsToNextBar(double t) const;
    Countdown barCountdown(double t) const;
    double phase(const QString& lane, double t) const;

    double anchorBeats = 0;
    double anchorTime = 0;
    double bpm = 90.0;
    bool running = false;
    QHash<QString, LanePhase> lanePhase;
    std::optional<double> btnbAnchor;
    double btnbTime = 0;
    int btnbBar = 0;

private:
    // Beats run from moment s to t: never backwards, never more than one
    // second of music.
    double extrapolated(double t, double s) const;
};

} // namespace engine
