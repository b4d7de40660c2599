#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QQuickWindow;

namespace ui {

class FrameTicker;

// One frame tick for all animated C++ items of a window. It follows the
// window's own frames (afterAnimating, on the GUI thread, before the scene is
// synchronised), asks for the next frame only while some ticker runs, and
// rests otherwise. While the window draws no frames (hidden, not exposed) a
// slow watchdog keeps the tickers' time moving so they can come to rest.
class FrameClock : public QObject {
    Q_OBJECT

public:
    // The window's clock, made on first use as a child of the window.
    static FrameClock* of(QQuickWindow* window);

    int running() const { return static_cast<int>(tickers_.size()); }

private:
    friend class FrameTicker;
    explicit FrameClock(QQuickWindow* window);
    void add(FrameTicker* ticker);
    void remove(FrameTicker* ticker);
    void frame();
    void watch();

    QQuickWindow* window_;
    QList<FrameTicker*> tickers_;
    QElapsedTimer lastFrame_;
    QTimer watchdog_;
};

// An object's place on its window's frame clock: `tick` is called once a
// frame while it runs, at most once every `interval` ms. Without a window it
// keeps its own timer at that interval (headless use, objects not in a scene).
class FrameTicker : public QObject {
    Q_OBJECT

public:
    explicit FrameTicker(std::function<void()> tick, QObject* parent = nullptr);
    ~FrameTicker() override;

    void setWindow(QQuickWindow* window);
    void setInterval(int milliseconds);
    void start();
    void stop();
    bool isActive() const { return running_; }

private:
    friend class FrameClock;
    void deliver();
    void attach();
    void detach();

    std::function<void()> tick_;
    QPointer<QQuickWindow> window_;
    QPointer<FrameClock> clock_;
    QTimer timer_;
    QElapsedTimer last_;
    int interval_ = 16;
    bool running_ = false;
};

} // namespace ui
