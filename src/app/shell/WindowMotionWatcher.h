#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace app {

// Follows whether the main window can be seen: exposed on screen and not
// minimised. Each change is reported once, with the new visibility, so the
// engine client can pause or resume the surface's animation. Other windows
// are never watched.
class WindowMotionWatcher : public QObject {
    Q_OBJECT

public:
    WindowMotionWatcher(QWindow* window, std::function<void(bool visible)> changed,
                        QObject* parent = nullptr);

    static bool windowSeen(const QWindow* window);
    bool visible() const { return visible_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recheck();

    QPointer<QWindow> window_;
    std::function<void(bool)> changed_;
    bool visible_ = true;
};

} // namespace app
