/*
 * Resends the pointer's last known position as a mouse move while it rests over a window that
 * keeps drawing. The event filter records position and presence, the frame ticker counts frames,
 * and every m_periodFrames resting frames a queued refresh sends the move.
 */
#include "RestingHoverRefresh.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <algorithm>

namespace app {

// A period below 1 is raised to 1. With a null window no filter or ticker is started, and the
// object stays idle.
RestingHoverRefresh::RestingHoverRefresh(QQuickWindow* window, int periodFrames, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_periodFrames(std::max(1, periodFrames))
    , m_frameTicker([this] { frameAnimated(); }) {
    if (window == nullptr) {
        return;
    }
    window->installEventFilter(this);
    // Every frame the window draws, asking for none of its own.
    m_frameTicker.setAsksForFrames(false);
    m_frameTicker.setInterval(1);
    m_frameTicker.setWindow(window);
    m_frameTicker.start();
}

// Only observes: the base class returns false, so the window still receives each event. The moves
// sent by refresh() pass through here too and store the same position again.
bool RestingHoverRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Enter:
            m_inside = true;
            m_position = static_cast<QEnterEvent*>(event)->scenePosition();
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_inside = true;
            m_position = static_cast<QMouseEvent*>(event)->scenePosition();
            break;
        case QEvent::Leave:
            m_inside = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Where Qt Quick delivers hover at every changing frame: the pointer inside
// the window, no button held, nothing grabbing the mouse.
bool RestingHoverRefresh::pointerResting() const {
    return m_window != nullptr && m_inside && m_window->isVisible() &&
           QGuiApplication::mouseButtons() == Qt::NoButton &&
           m_window->mouseGrabberItem() == nullptr;
}

// Frames without a resting pointer are not counted, yet the count so far is kept. With a period of
// 3, the third resting frame queues a refresh; m_queued prevents a second one while it waits.
void RestingHoverRefresh::frameAnimated() {
    if (!pointerResting()) {
        return;
    }
    if (++m_frames >= m_periodFrames && !m_queued) {
        m_queued = true;
        // Queued so that the move is delivered from the event loop and not in the middle of the
        // frame callback.
        QMetaObject::invokeMethod(this, &RestingHoverRefresh::refresh, Qt::QueuedConnection);
    }
}

void RestingHoverRefresh::refresh() {
    m_queued = false;
    m_frames = 0;
    // Checked again because the pointer may have left, or a button gone down, since the call was
    // queued.
    if (!pointerResting()) {
        return;
    }
    // The device Qt Quick's frame hover uses (the primary pointing device).
    QMouseEvent move(QEvent::MouseMove, m_position, m_position, m_window->mapToGlobal(m_position),
                     Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(m_window, &move);
    ++m_refreshes;
}

} // namespace app
