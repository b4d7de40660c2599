#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace app {

// Follows whether the main window can be seen: exposed on screen and not
// minimised. Each change is reported once, with the new visibility, so the
// window state can pause or resume the surface's animation. Other windows
// are never watched.
//
// Exposure is taken from the window's own expose events, not from
// QWindow::isExposed() at other moments: after a hide the window system
// reports the unmapping late, so a window hidden and shown again in quick
// succession still reads as exposed until the late report says otherwise and
// a new expose event follows. Reading it then would report visible, hidden,
// visible for one show.
class WindowMotionWatcher : public QObject {
    Q_OBJECT

public:
    WindowMotionWatcher(QWindow* window, std::function<void(bool visible)> changed,
                        QObject* parent = nullptr);

    // Shown and not minimised (whether it is exposed is the watcher's to say).
    static bool windowShown(const QWindow* window);
    bool visible() const { return visible_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recheck();

    QPointer<QWindow> window_;
    std::function<void(bool)> changed_;
    bool exposed_ = false;
    bool visible_ = true;
};

} // namespace app
