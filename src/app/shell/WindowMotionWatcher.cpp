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
    exposed_ = window_->isVisible() && window_->isExposed();
    visible_ = exposed_ && windowShown(window_);
    window_->installEventFilter(this);
    connect(window_, &QWindow::visibilityChanged, this, &WindowMotionWatcher::recheck);
    connect(window_, &QWindow::windowStateChanged, this, &WindowMotionWatcher::recheck);
}

bool WindowMotionWatcher::windowShown(const QWindow* window) {
    if (window == nullptr || !window->isVisible()) {
        return false;
    }
    return window->visibility() != QWindow::Minimized && window->visibility() != QWindow::Hidden &&
           !(window->windowStates() & Qt::WindowMinimized);
}

bool WindowMotionWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Expose:
            // Covered or uncovered (as far as the window system tells), mapped
            // or unmapped: isExposed() is current while its event is handled.
            exposed_ = window_->isExposed();
            recheck();
            break;
        case QEvent::Hide:
            // Not on screen any more, whatever the window system reports
            // later; a show waits for its own expose event.
            exposed_ = false;
            recheck();
            break;
        default:
            break;
        }
    }
    return false;
}

void WindowMotionWatcher::recheck() {
    const bool now = exposed_ && windowShown(window_);
    if (now == visible_) {
        return;
    }
    visible_ = now;
    if (changed_) {
        changed_(now);
    }
}

} // namespace app
