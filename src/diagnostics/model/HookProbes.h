#pragma once

#include <QMap>
#include <QRectF>
#include <QString>
#include <optional>

// What the test hooks report back to the checker: small files in the logs
// folder (platform::logsFolder()). Every writer creates the folder first and
// ignores write errors; none reports a failure.
//   review.state  "active bar frontier atFrontier returning unixTime\n"
//   rec.state     "state countin passes unixTime\n"
//   trim.log      "ISO-time text\n" per line
//   ring.log      one line per ring trial, a SUMMARY line every 20 trials
//   frames.log    one line per five seconds of song-map frames
//   r8-window.txt "x,y,width,height\n"
namespace diagnostics {

// The current time in seconds since 1970, in the shortest form that reads
// back to the same number; and the ISO 8601 time in UTC without fractions.
QString unixTimeText();
QString isoTimeText();

// Each writes into `folder` (the logs folder when empty); they do not check
// the switch, their callers do.
void writeReviewState(bool active, qint64 bar, qint64 frontier, bool atFrontier, bool returning,
                      const QString& folder = {});
void writeRecState(const QString& state, std::optional<qint64> countin, qint64 passes,
                   const QString& folder = {});
void appendTrimLog(const QString& text, const QString& folder = {});
// The window's frame, origin at the top left of the screen.
void writeWindowFrame(const QRectF& frame, const QString& folder = {});
// Appends text to a file of the folder, creating the folder first.
void appendToLog(const QString& name, const QString& text, const QString& folder = {});
// Replaces a file of the folder in one step, creating the folder first.
void replaceLogFile(const QString& name, const QByteArray& bytes, const QString& folder = {});
QString logsFolderOr(const QString& folder);

// How well the armed key's countdown ring meets the bar line. Times are in
// seconds on the client's clock.
class RingProbe {
public:
    explicit RingProbe(QString folder = {})
        : folder_(std::move(folder)) {}

    // Each drawn frame of the ring while the clock runs.
    void recordRingFrame(bool running, qint64 bar, double fill, double now);
    // Each applied snapshot: a later bar closes the open trial, with a line
    // in ring.log when the ring was still being drawn and the song plays.
    void logRingTiming(qint64 bar, std::optional<double> beatsToNextBar, bool playing, double bpm,
                       double now);

    const QList<double>& earlyTimes() const { return earlyTimes_; }
    std::optional<qint64> armedBar() const { return armedBar_; }

private:
    QString folder_;
    std::optional<qint64> armedBar_;
    std::optional<double> fullAt_;
    double maxFill_ = 0;
    double lastSeen_ = 0;
    QList<double> earlyTimes_;
};

// The song map's frame rate over windows of five seconds, with the frame
// counters the map's layers bump.
class FrameProbe {
public:
    explicit FrameProbe(QString folder = {})
        : folder_(std::move(folder)) {}

    // One drawn frame at `now` (seconds of system uptime).
    void logFrameRate(double now);
    void bumpFrameCounter(const QString& name, const QString& note);

private:
    struct Counter {
        qint64 count = 0;
        QString note;
    };
    QString folder_;
    double windowStart_ = 0;
    double lastFrame_ = 0;
    double worstGap_ = 0;
    qint64 frames_ = 0;
    QMap<QString, Counter> counters_;
};

} // namespace diagnostics
