#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <optional>

class QQuickWindow;

namespace app {

// What one reporting period of a window's frames adds up to.
struct FrameTotals {
    int frames = 0;            // frames swapped
    int syncs = 0;             // scene-graph synchronisations
    double syncMs = 0;         // their total time
    int renders = 0;           // scene-graph render passes
    double renderMs = 0;       // their total time
    double renderMaxMs = 0;    // the longest of them
    int swaps = 0;             // swaps after a render pass
    double swapMs = 0;         // from the end of the render pass to the swap's end: where a
                               // software GL rasterises
    double swapMaxMs = 0;      // the longest of them
    double gapMaxMs = 0;       // the longest time from one swap to the next: how long the window
                               // stood still, as when the main thread was held up
    QList<qint64> swappedAtNs; // when each frame was swapped, on the monotonic clock
};

// One line of the frame-statistics log.
struct FrameReport {
    double seconds = 0;    // length of the period
    FrameTotals totals;    // the period's frames
    double cpuShare = -1;  // the process's CPU time over the period, in cores; -1 unknown
    double rssMb = -1;     // resident memory now; -1 unknown
    double peakRssMb = -1; // the highest resident memory so far; -1 unknown
};

// The frame-statistics switch: VELMORIN_FRAME_STATS=1 in the environment or
// --frame-stats on the command line.
bool frameStatsRequested(const QStringList& arguments, const QProcessEnvironment& environment);

// User plus system CPU time, in clock ticks, from the text of /proc/<pid>/stat;
// none when the text is not such a line.
std::optional<qint64> cpuTicksFromProcStat(const QByteArray& stat);

// A "VmRSS"/"VmHWM"-style field of /proc/<pid>/status, in MB; none when absent.
std::optional<double> memoryFieldMb(const QByteArray& status, const QByteArray& field);

// The log line: "frame-stats: fps 59.9 sync 0.31 ms render 0.40 ms (max 0.90) swap 6.10 ms
// (max 9.80) worst gap 21.4 ms cpu 0.42 rss 181 MB peak 190 MB".
QString formatFrameReport(const FrameReport& report);

// The second log line, for tools that look at single frames: when each frame
// of the period was swapped, in ms on the monotonic clock (CLOCK_MONOTONIC, as
// other processes read it): "frame-times: 5021.3 5038.0 5054.6".
QString formatFrameTimes(const QList<qint64>& swappedAtNs);

// Counts a window's frames and times its sync and render steps (the render
// thread's signals, connected directly) and logs two lines every period on the
// main thread: the totals with the process's CPU share and memory from /proc,
// and the frames' swap times.
class FrameStats : public QObject {
    Q_OBJECT

public:
    explicit FrameStats(QQuickWindow* window, int periodMs = 2000, QObject* parent = nullptr);

    // Takes and resets the totals gathered since the last call.
    FrameTotals takeTotals();

private:
    void report();

    QPointer<QQuickWindow> m_window;
    QTimer m_timer;
    QElapsedTimer m_period;
    qint64 m_lastCpuTicks = -1;

    // Written on the render thread, read on the main thread.
    QMutex m_mutex;
    FrameTotals m_totals;
    QElapsedTimer m_clock;
    qint64 m_syncStartNs = 0;
    qint64 m_renderStartNs = 0;
    qint64 m_renderEndNs = -1;
    qint64 m_lastSwapNs = -1;
};

} // namespace app
