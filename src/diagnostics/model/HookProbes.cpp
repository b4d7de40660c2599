/*
 * Formats what the hooks report and writes it to small files: state files are replaced whole, logs
 * grow by appending. RingProbe pairs drawn frames with snapshots: recordRingFrame() arms a bar and
 * notes when its ring became full, and logRingTiming() closes that trial when a later bar arrives.
 * FrameProbe collects frame gaps and named counters, then writes and resets them once its window
 * is five seconds old.
 */
#include "diagnostics/model/HookProbes.h"

#include "engine/wire/DecimalText.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace diagnostics {

QString unixTimeText() {
    const double seconds = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    return QString::number(seconds, 'g', QLocale::FloatingPointShortest);
}

QString isoTimeText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString logsFolderOr(const QString& folder) {
    return folder.isEmpty() ? platform::logsFolder() : folder;
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a reader polling the
// file meets the old or the new content, not a partial line. If open() fails, the old file stays.
void replaceLogFile(const QString& name, const QByteArray& bytes, const QString& folder) {
    const QString dir = logsFolderOr(folder);
    QDir().mkpath(dir);
    QSaveFile file(QDir(dir).filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.commit();
    }
}

void appendToLog(const QString& name, const QString& text, const QString& folder) {
    const QString dir = logsFolderOr(folder);
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(text.toUtf8());
    }
}

void writeReviewState(bool active, qint64 bar, qint64 frontier, bool atFrontier, bool returning,
                      const QString& folder) {
    const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                             .arg(active ? 1 : 0)
                             .arg(bar)
                             .arg(frontier)
                             .arg(atFrontier ? 1 : 0)
                             .arg(returning ? 1 : 0)
                             .arg(unixTimeText());
    replaceLogFile(QStringLiteral("review.state"), line.toUtf8(), folder);
}

void writeRecState(const QString& state, std::optional<qint64> countin, qint64 passes,
                   const QString& folder) {
    // A missing count-in is written as 0, which keeps the field count fixed; a reader cannot tell
    // it from a real 0.
    const QString line = QStringLiteral("%1 %2 %3 %4\n")
                             .arg(state)
                             .arg(countin.value_or(0))
                             .arg(passes)
                             .arg(unixTimeText());
    replaceLogFile(QStringLiteral("rec.state"), line.toUtf8(), folder);
}

void appendTrimLog(const QString& text, const QString& folder) {
    appendToLog(QStringLiteral("trim.log"), isoTimeText() + u' ' + text + u'\n', folder);
}

void writeWindowFrame(const QRectF& frame, const QString& folder) {
    const QString line = QStringLiteral("%1,%2,%3,%4\n")
                             .arg(engine::wire::printfFixed(frame.x(), 0))
                             .arg(engine::wire::printfFixed(frame.y(), 0))
                             .arg(engine::wire::printfFixed(frame.width(), 0))
                             .arg(engine::wire::printfFixed(frame.height(), 0));
    replaceLogFile(QStringLiteral("r8-window.txt"), line.toUtf8(), folder);
}

namespace {

QString signedFixed(double value) {
    return engine::wire::printfSigned(value, 1);
}

} // namespace

void RingProbe::recordRingFrame(bool running, qint64 bar, double fill, double now) {
    if (!running) {
        return;
    }
    // A frame for a different bar starts a new trial and drops an unfinished one without logging
    // it.
    if (!armedBar_ || *armedBar_ != bar) {
        armedBar_ = bar;
        fullAt_.reset();
        maxFill_ = 0;
    }
    maxFill_ = std::max(maxFill_, fill);
    // Only the first full frame sets the time; later frames of the same bar must not move it.
    if (!fullAt_ && fill >= 1) {
        fullAt_ = now;
    }
    lastSeen_ = now;
}

void RingProbe::logRingTiming(qint64 bar, std::optional<double> beatsToNextBar, bool playing,
                              double bpm, double now) {
    // The trial stays open while the bar has not advanced or the snapshot lacks usable timing.
    // Writing the tempo test as !(bpm > 1) also turns away NaN.
    if (!armedBar_ || bar <= *armedBar_ || !beatsToNextBar || !(bpm > 1)) {
        return;
    }
    // A ring last drawn 0.1 s ago or more gives no meaningful timing, so its trial ends below
    // without a line.
    if (playing && now - lastSeen_ < 0.1) {
        // Works back to the bar line, counting four beats to a bar. At 120 bpm with 3.9 beats
        // left, the bar began 0.1 * 60 / 120 = 0.05 s ago. A ring full 0.07 s ago was then 20 ms
        // early. The max keeps the bar start from falling after now.
        const double barStart = now - std::max(4 - *beatsToNextBar, 0.0) * 60 / bpm;
        // A ring that never filled uses now instead, so its early value is zero or negative and
        // the line says "no".
        const double full = fullAt_.value_or(now);
        const double early = (barStart - full) * 1000;
        earlyTimes_ << early;
        const auto trial = earlyTimes_.size();
        // Each arg() fills the lowest place marker still left, so the order of the chain must
        // follow the numbers in the text.
        QString text =
            QStringLiteral("%1 trial %2 bar %3->%4  ring full %5  early %6 ms  "
                           "(snapshot %7 ms after full, %8% filled, bpm %9)\n")
                .arg(isoTimeText())
                .arg(trial)
                .arg(*armedBar_)
                .arg(bar)
                .arg(fullAt_ ? QStringLiteral("yes") : QStringLiteral("no"), signedFixed(early))
                .arg(engine::wire::printfFixed((now - full) * 1000, 1))
                .arg(engine::wire::printfFixed(maxFill_ * 100, 0))
                .arg(engine::wire::printfFixed(bpm, 1));
        // Trial 40, for example, summarises list entries 20 to 39. The worst value is the largest,
        // meaning the most early; late counts rings that were early by more than 1/60 s.
        if (trial % 20 == 0) {
            const QList<double> last = earlyTimes_.mid(trial - 20);
            double worst = last.first();
            double sum = 0;
            int late = 0;
            for (const double value : last) {
                worst = std::max(worst, value);
                sum += value;
                late += value > 1000.0 / 60.0 ? 1 : 0;
            }
            text += QStringLiteral("SUMMARY last 20 trials: worst early %1 ms, mean %2 ms, "
                                   "early by > 1 frame (16.7 ms): %3\n")
                        .arg(signedFixed(worst), signedFixed(sum / 20))
                        .arg(late);
        }
        appendToLog(QStringLiteral("ring.log"), text, folder_);
    }
    // Runs for logged and skipped trials alike, so the next ring frame arms a fresh one.
    armedBar_.reset();
    fullAt_.reset();
    maxFill_ = 0;
}

void FrameProbe::logFrameRate(double now) {
    // Zero marks that no window has begun. The first frame only opens it and is not counted, so
    // frames_ counts intervals: 300 of them in 5 s give 60.0 fps.
    if (windowStart_ == 0) {
        windowStart_ = now;
        lastFrame_ = now;
        return;
    }
    worstGap_ = std::max(worstGap_, now - lastFrame_);
    lastFrame_ = now;
    ++frames_;
    // A window closes only when a frame arrives, so a pause lengthens it; the rate below therefore
    // divides by the real length instead of 5.
    if (now - windowStart_ < 5) {
        return;
    }
    QString suffix;
    for (auto it = counters_.cbegin(); it != counters_.cend(); ++it) {
        suffix += QStringLiteral("  %1 %2 (%3)").arg(it.key()).arg(it->count).arg(it->note);
    }
    counters_.clear();
    // The suffix goes in last, so a marker such as %2 inside a counter's note stays plain text.
    const QString line =
        QStringLiteral("%1 fps %2  worst gap %3 ms%4\n")
            .arg(isoTimeText())
            .arg(engine::wire::printfFixed(static_cast<double>(frames_) / (now - windowStart_), 1))
            .arg(engine::wire::printfFixed(worstGap_ * 1000, 1))
            .arg(suffix);
    appendToLog(QStringLiteral("frames.log"), line, folder_);
    // The closing frame also opens the next window, and lastFrame_ is kept so the gap that follows
    // is measured from it.
    frames_ = 0;
    windowStart_ = now;
    worstGap_ = 0;
}

// The first bump in a window creates the counter at zero; the count adds up, but only the latest
// note survives.
void FrameProbe::bumpFrameCounter(const QString& name, const QString& note) {
    Counter& counter = counters_[name];
    counter.count += 1;
    counter.note = note;
}

} // namespace diagnostics
