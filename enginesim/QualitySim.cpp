// The simulated loop-quality scorer, answered in the engine's quality-block
// shape (snake_case keys).

#include "QualitySim.h"

#include "ActionReply.h"

#include <QJsonValue>
#include <algorithm>

namespace enginesim {

namespace {

// Integer division by this gives the weeded count: 60 scored loops make 2, and 24 make 0.
constexpr int kRetiredEvery = 25;
constexpr double kLongestStep = 10.0;

} // namespace

// A running job's progress is not in scored_ until finish() adds it, so it is added here for
// display. A finished job stays in job_ but is skipped, or its loops would count twice.
QJsonObject QualitySim::block(int loops) const {
    int scored = scored_;
    if (job_ && job_->state == u"running") {
        scored += static_cast<int>(job_->done);
    }
    // The job's total was fixed when it started, so the sum can exceed a library that has shrunk
    // since. The clamp also turns a negative loop count into 0.
    scored = std::min(scored, std::max(loops, 0));
    QJsonObject block{{QStringLiteral("available"), true},
                      {QStringLiteral("source"), QStringLiteral("env")},
                      {QStringLiteral("pack"), QJsonValue::Null},
                      {QStringLiteral("incompatible"), QJsonValue::Null},
                      {QStringLiteral("scored"), scored},
                      {QStringLiteral("pending"), std::max(loops - scored, 0)},
                      {QStringLiteral("weeded"), scored / kRetiredEvery},
                      {QStringLiteral("auto"), auto_},
                      {QStringLiteral("job"), QJsonValue::Null}};
    if (job_) {
        block.insert(QStringLiteral("job"), jobJson());
    }
    return block;
}

QJsonObject QualitySim::jobJson() const {
    const int done = static_cast<int>(job_->done);
    QJsonObject job{{QStringLiteral("state"), job_->state},
                    {QStringLiteral("done"), done},
                    {QStringLiteral("total"), job_->total},
                    {QStringLiteral("started_at"), job_->startedAt}};
    // Rate, remaining time and phase exist only while the job runs. With 120 loops in total and 60
    // done, eta_s is 60 / 12 = 5.
    if (job_->state == u"running") {
        job.insert(QStringLiteral("rate"), rate);
        job.insert(QStringLiteral("eta_s"), (job_->total - done) / rate);
        job.insert(QStringLiteral("phase"), QStringLiteral("scoring"));
    }
    if (job_->finishedAt) {
        job.insert(QStringLiteral("finished_at"), *job_->finishedAt);
    }
    return job;
}

// Only sets the job up; advance() does the scoring. The job covers the loops waiting now: with 100
// loops and 40 scored, total is 60, and loops added later need another job.
ActionReply QualitySim::score(int loops, bool scanning, double now) {
    if (job_ && job_->state == u"running") {
        return refused(QStringLiteral("scoring is already running"));
    }
    if (scanning) {
        return refused(QStringLiteral("scoring waits for the scan to end"));
    }
    const int pending = std::max(loops, 0) - scored_;
    if (pending < 1) {
        return refused(QStringLiteral("every loop is scored"));
    }
    job_ = Job{QStringLiteral("running"), pending, 0, now, std::nullopt};
    return ok({{QStringLiteral("job"), jobJson()}});
}

ActionReply QualitySim::stop(double now) {
    if (!job_ || job_->state != u"running") {
        return refused(QStringLiteral("no scoring running"));
    }
    finish(QStringLiteral("stopped"), now);
    return ok();
}

void QualitySim::advance(double seconds, double now) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0) || !job_ || job_->state != u"running") {
        return;
    }
    // One call moves the job by at most 10 seconds, which is 120 loops, however long the gap was.
    // The fraction stays in done, so short ticks add up.
    job_->done = std::min(job_->done + rate * std::min(seconds, kLongestStep),
                          static_cast<double>(job_->total));
    if (job_->done >= job_->total) {
        finish(QStringLiteral("done"), now);
    }
}

// Call this only on a running job, since each call adds done to scored_. A partly scored loop is
// dropped: 30.7 adds 30.
void QualitySim::finish(const QString& state, double now) {
    scored_ += static_cast<int>(job_->done);
    job_->state = state;
    job_->finishedAt = now;
}

void QualitySim::scanEnded(int loops, double now) {
    if (auto_) {
        // The scan is over, hence false. A refusal, such as nothing left to score, is ignored
        // because nobody asked for this job.
        score(loops, false, now);
    }
}

void QualitySim::shrinkTo(int loops) {
    scored_ = std::min(scored_, std::max(loops, 0));
}

} // namespace enginesim
