/*
 * Times a window's frames from its scene-graph signals and logs them periodically with the
 * process's CPU and memory use. The signal handlers run on the emitting thread and add to m_totals
 * under m_mutex. A timer on the object's own thread calls report, which takes the totals, adds the
 * figures from /proc and prints both lines. A figure that cannot be read passes from nullopt to
 * -1, and the formatter then leaves it out.
 */
#include "app/shell/FrameStats.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMutexLocker>
#include <QQuickWindow>
#include <QtDebug>
#include <algorithm>
#include <unistd.h>
#include <utility>

namespace app {

namespace {

// A file that cannot be opened gives an empty array, which both parsers below answer with nullopt.
QByteArray readProcFile(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // /proc files report no size: read until the end.
    return file.readAll();
}

double msSince(qint64 startNs, qint64 nowNs) {
    return static_cast<double>(nowNs - startNs) / 1e6;
}

} // namespace

// The variable must be exactly "1", and the argument must match whole: "--frame-stats=1" does not
// switch it on.
bool frameStatsRequested(const QStringList& arguments, const QProcessEnvironment& environment) {
    return environment.value(QStringLiteral("VELMORIN_FRAME_STATS")) == QLatin1String("1") ||
           arguments.contains(QStringLiteral("--frame-stats"));
}

std::optional<qint64> cpuTicksFromProcStat(const QByteArray& stat) {
    // "pid (comm) state ppid …": the command may hold spaces and parentheses,
    // so the fields are counted from the last ')'. utime and stime are fields
    // 14 and 15, the 12th and 13th after the command.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    // The list starts at field 3, the state, so field n sits at index n - 3: utime at 11, stime at
    // 12. simplified() also drops the space after the ')', which would otherwise yield an empty
    // first entry and shift each index by one.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 13) {
        return std::nullopt;
    }
    bool userOk = false;
    bool systemOk = false;
    const qint64 user = fields.at(11).toLongLong(&userOk);
    const qint64 system = fields.at(12).toLongLong(&systemOk);
    if (!userOk || !systemOk || user < 0 || system < 0) {
        return std::nullopt;
    }
    return user + system;
}

// The ':' added to the name keeps a longer field with the same beginning from matching. For
// "VmRSS:   185344 kB" the parts are "185344" and "kB", giving 185344 / 1024 = 181 MB. value()
// answers an absent part with an empty array, so a cut-off line ends in nullopt, not in an
// out-of-range access.
std::optional<double> memoryFieldMb(const QByteArray& status, const QByteArray& field) {
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(field + ':')) {
            continue;
        }
        const QList<QByteArray> parts = line.mid(field.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (!ok || parts.value(1) != "kB") {
            return std::nullopt;
        }
        return static_cast<double>(kb) / 1024.0;
    }
    return std::nullopt;
}

// Each average divides by its own count, and a count of zero gives 0. For example, 120 frames in
// 2.0 s print as fps 60.0, and 36 ms over 120 syncs as 0.30 ms.
QString formatFrameReport(const FrameReport& report) {
    const FrameTotals& t = report.totals;
    const double fps = report.seconds > 0 ? t.frames / report.seconds : 0;
    const double sync = t.syncs > 0 ? t.syncMs / t.syncs : 0;
    const double render = t.renders > 0 ? t.renderMs / t.renders : 0;
    const double swap = t.swaps > 0 ? t.swapMs / t.swaps : 0;
    QString line =
        QStringLiteral("frame-stats: fps %1 sync %2 ms render %3 ms (max %4) swap %5 ms (max %6) "
                       "worst gap %7 ms")
            .arg(fps, 0, 'f', 1)
            .arg(sync, 0, 'f', 2)
            .arg(render, 0, 'f', 2)
            .arg(t.renderMaxMs, 0, 'f', 2)
            .arg(swap, 0, 'f', 2)
            .arg(t.swapMaxMs, 0, 'f', 2)
            .arg(t.gapMaxMs, 0, 'f', 1);
    if (report.cpuShare >= 0) {
        line += QStringLiteral(" cpu %1").arg(report.cpuShare, 0, 'f', 2);
    }
    if (report.rssMb >= 0) {
        line += QStringLiteral(" rss %1 MB").arg(report.rssMb, 0, 'f', 0);
    }
    if (report.peakRssMb >= 0) {
        line += QStringLiteral(" peak %1 MB").arg(report.peakRssMb, 0, 'f', 0);
    }
    return line;
}

QString formatFrameTimes(const QList<qint64>& swappedAtNs) {
    QString line = QStringLiteral("frame-times:");
    for (const qint64 ns : swappedAtNs) {
        line += u' ' + QString::number(static_cast<double>(ns) / 1e6, 'f', 1);
    }
    return line;
}

FrameStats::FrameStats(QQuickWindow* window, int periodMs, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    // Both clocks must run before the first signal or timeout, since reading an unstarted
    // QElapsedTimer gives no usable time.
    m_clock.start();
    m_period.start();
    // A starting tick count lets the first report show a CPU share. If the read fails,
    // m_lastCpuTicks stays -1 and that report omits it.
    if (const auto ticks = cpuTicksFromProcStat(readProcFile("/proc/self/stat"))) {
        m_lastCpuTicks = *ticks;
    }
    if (window != nullptr) {
        // The render thread emits these while the main thread waits for it
        // (or the main thread itself with the basic render loop).
        connect(
            window, &QQuickWindow::beforeSynchronizing, this,
            [this] { m_syncStartNs = m_clock.nsecsElapsed(); }, Qt::DirectConnection);
        connect(
            window, &QQuickWindow::afterSynchronizing, this,
            [this] {
                const qint64 now = m_clock.nsecsElapsed();
                const QMutexLocker lock(&m_mutex);
                ++m_totals.syncs;
                m_totals.syncMs += msSince(m_syncStartNs, now);
            },
            Qt::DirectConnection);
        // The start and end stamps are touched only by these handlers, on the emitting thread, so
        // the mutex needs to guard only m_totals.
        connect(
            window, &QQuickWindow::beforeRendering, this,
            [this] { m_renderStartNs = m_clock.nsecsElapsed(); }, Qt::DirectConnection);
        connect(
            window, &QQuickWindow::afterRendering, this,
            [this] {
                m_renderEndNs = m_clock.nsecsElapsed();
                const double ms = msSince(m_renderStartNs, m_renderEndNs);
                const QMutexLocker lock(&m_mutex);
                ++m_totals.renders;
                m_totals.renderMs += ms;
                m_totals.renderMaxMs = std::max(m_totals.renderMaxMs, ms);
            },
            Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                const qint64 now = m_clock.nsecsElapsed();
                // m_clock counts from this object's start, which suits differences. The logged
                // swap times need the system's monotonic clock instead, so that other processes
                // can compare them.
                const qint64 monotonicNs = QDeadlineTimer::current().deadlineNSecs();
                const QMutexLocker lock(&m_mutex);
                ++m_totals.frames;
                // The first swap has no predecessor and adds no gap. takeTotals leaves
                // m_lastSwapNs alone, so a gap that spans two periods counts in the one where it
                // ends.
                if (m_lastSwapNs >= 0) {
                    m_totals.gapMaxMs = std::max(m_totals.gapMaxMs, msSince(m_lastSwapNs, now));
                }
                m_lastSwapNs = now;
                m_totals.swappedAtNs.append(monotonicNs);
                // Setting the stamp back to -1 uses each render end once. A swap with no render
                // pass before it still counts as a frame but not as a timed swap, so swaps can be
                // fewer than frames.
                if (m_renderEndNs >= 0) {
                    const double ms = msSince(m_renderEndNs, now);
                    ++m_totals.swaps;
                    m_totals.swapMs += ms;
                    m_totals.swapMaxMs = std::max(m_totals.swapMaxMs, ms);
                    m_renderEndNs = -1;
                }
            },
            Qt::DirectConnection);
    }
    // A shorter period, zero or a negative one included, is raised to 100 ms.
    m_timer.setInterval(std::max(100, periodMs));
    connect(&m_timer, &QTimer::timeout, this, &FrameStats::report);
    m_timer.start();
}

FrameTotals FrameStats::takeTotals() {
    const QMutexLocker lock(&m_mutex);
    // Exchanging under the lock means no frame is lost or counted twice between periods. It also
    // empties the list of swap times, which would otherwise keep growing.
    return std::exchange(m_totals, FrameTotals{});
}

void FrameStats::report() {
    FrameReport r;
    // restart() returns the elapsed time and begins the next period in one step. The measured
    // length is used because a busy main thread can delay the timer beyond its interval.
    r.seconds = static_cast<double>(m_period.restart()) / 1000.0;
    r.totals = takeTotals();
    if (const auto ticks = cpuTicksFromProcStat(readProcFile("/proc/self/stat"))) {
        const long hz = sysconf(_SC_CLK_TCK);
        if (m_lastCpuTicks >= 0 && hz > 0 && r.seconds > 0) {
            // With 100 ticks a second, 84 ticks over 2.0 s give 84 / 100 / 2.0 = 0.42 cores.
            // Several busy threads can take it above 1.
            r.cpuShare = static_cast<double>(*ticks - m_lastCpuTicks) / hz / r.seconds;
        }
        m_lastCpuTicks = *ticks;
    }
    const QByteArray status = readProcFile("/proc/self/status");
    r.rssMb = memoryFieldMb(status, "VmRSS").value_or(-1);
    r.peakRssMb = memoryFieldMb(status, "VmHWM").value_or(-1);
    qInfo().noquote() << formatFrameReport(r);
    qInfo().noquote() << formatFrameTimes(r.totals.swappedAtNs);
}

} // namespace app
