#include "app/shell/WindowMotionWatcher.h"

#include <QEvent>

namespace app {

WindowMotionWatcher::WindowMotionWatcher(QWindow* window, std::function<void(bool)> changed,
                                         QObject* parent)
    : QObject(parent)
    , window_(window)
    , changed_(std::move(changed)) {
    if (window_ == nullptr) {
        return;
    }
    visible_ = windowSeen(window_);
    window_->installEventFilter(this);
    connect(window_, &QWindow::visibilityChanged, this, &WindowMotionWatcher::recheck);
    connect(window_, &QWindow::windowStateChanged, this, &WindowMotionWatcher::recheck);
}

bool WindowMotionWatcher::windowSeen(const QWindow* window) {
    if (window == nullptr || !window->isVisible() || !window->isExposed()) {
        return false;
    }
    return window->visibility() != QWindow::Minimized && window->visibility() != QWindow::Hidden &&
           !(window->windowStates() & Qt::WindowMinimized);
}

bool WindowMotionWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Expose events tell when the window is covered or uncovered (as far as
    // the window system reports it) and when it is mapped or unmapped.
    if (watched == window_ && (event->type() == QEvent::Expose || event->type() == QEvent::Hide ||
                               event->type() == QEvent::Show)) {
        QMetaObject::invokeMethod(this, &WindowMotionWatcher::recheck, Qt::QueuedConnection);
    }
    return false;
}

void WindowMotionWatcher::recheck() {
    const bool now = windowSeen(window_);
    if (now == visible_) {
        return;
    }
    visible_ = now;
    if (changed_) {
        changed_(now);
    }
}

} // namespace app
