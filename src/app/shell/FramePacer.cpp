#include "FramePacer.h"

#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <algorithm>

namespace app {

namespace {

// Displays report refresh rates like 59.94 or 60.0; a frame that ends a
// little early still counts as paced, so that a waiting swap never rests.
constexpr double kEarlyShare = 0.85;

} // namespace

qint64 framePacingRestNs(qint64 sinceLastNs, qint64 periodNs) {
    if (sinceLastNs < 0 || periodNs <= 0 || sinceLastNs >= periodNs * kEarlyShare) {
        return 0;
    }
    return periodNs - sinceLastNs;
}

FramePacer::FramePacer(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    m_clock.start();
    if (window != nullptr) {
        connect(window, &QQuickWindow::frameSwapped, this, &FramePacer::frameSwapped,
                Qt::DirectConnection);
    }
}

qint64 FramePacer::periodNs() const {
    // Read from the render thread: the screen's rate changes only with a
    // display mode switch, and a stale value for one frame does no harm.
    const QScreen* screen = m_window->screen();
    const double hz = screen != nullptr ? screen->refreshRate() : 60.0;
    return static_cast<qint64>(1e9 / std::clamp(hz > 1 ? hz : 60.0, 24.0, 480.0));
}

void FramePacer::frameSwapped() {
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 rest = framePacingRestNs(m_lastEndNs < 0 ? -1 : now - m_lastEndNs, periodNs());
    if (rest > 0) {
        QThread::usleep(static_cast<unsigned long>(rest / 1000));
    }
    m_lastEndNs = m_clock.nsecsElapsed();
}

} // namespace app
