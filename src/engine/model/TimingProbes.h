#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace engine {

// What the test hooks watch while the application runs: the clock anchors
// behind the armed key's countdown ring, the ring's frames and the song map's
// live frames. The test hooks provide the one object and hand it to the
// client (EngineClient::setProbes); without them there is none, and the
// apply step and the painters call nothing.
class TimingProbes : public QObject {
public:
    using QObject::QObject;

    // Every clock anchor the apply step sets.
    virtual void logRingTiming(qint64 bar, std::optional<double> beatsToNextBar, bool playing,
                               double tempo, double now) = 0;
    // One drawn frame of the countdown ring: the clock's running flag, its
    // bar-countdown bar and progress, the time.
    virtual void recordRingFrame(bool running, qint64 bar, double fill, double now) = 0;
    // One drawn frame of the song map's live layer, and its counters.
    virtual void logFrameRate() = 0;
    virtual void bumpFrameCounter(const QString& name, const QString& note) = 0;
};

} // namespace engine
