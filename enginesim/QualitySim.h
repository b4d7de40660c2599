#pragma once

#include <QJsonObject>
#include <optional>

namespace enginesim {

struct ActionReply;

// The simulated loop-quality scorer behind the library ops "score_quality" and
// "stop_quality" and the library block's "quality" object: set up from the
// environment (no pack), scoring only when asked, a fixed number of loops a
// second. Of every 25 loops scored one is retired as low quality. The library
// tells it how many loops it holds; time moves only through advance().
class QualitySim {
public:
    // Loops scored per second.
    static constexpr double rate = 12.0;

    // The "quality" object for a library of `loops` loops.
    QJsonObject block(int loops) const;
    // "score_quality": scores the loops not scored yet. Refused while a scan
    // runs, while scoring runs and when every loop is scored.
    ActionReply score(int loops, bool scanning, double now);
    // "stop_quality": keeps what is scored so far.
    ActionReply stop(double now);
    // Moves a running job on; it ends as "done" when every loop is scored.
    void advance(double seconds, double now);
    // The library lost loops: the scored counts never exceed what it holds.
    void shrinkTo(int loops);
    // "Score new loops automatically" (the "prefs" key "auto_score"): while on,
    // each scan that ends scores the loops not scored yet.
    void setAutoScore(bool on) { auto_ = on; }
    bool autoScore() const { return auto_; }
    // A scan ended: with auto scoring on, scoring starts when loops wait.
    void scanEnded(int loops, double now);

private:
    struct Job {
        QString state; // "running", "done" or "stopped"
        int total = 0;
        double done = 0;
        double startedAt = 0;
        std::optional<double> finishedAt;
    };

    void finish(const QString& state, double now);
    QJsonObject jobJson() const;

    int scored_ = 0;
    bool auto_ = false;
    std::optional<Job> job_; // the running job, or the last one
};

} // namespace enginesim
