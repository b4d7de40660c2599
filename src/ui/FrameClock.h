#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QQuickWindow;

namespace ui {

class FrameTicker;

// One frame tick for all animated C++ items of a window. It runs on Qt
// Quick's own animation clock, as the QML animations do: while a ticker runs,
// the window draws frames at its usual pace (at most 60 a second, or its
// display's rate), each ticker is called once per frame before the scene is
// synchronised, and a frame the QML animations ask for anyway serves both.
// With no ticker running the clock rests and asks for no frames. A ticker
// that asks for no frames is called after every frame the window draws
// anyway, and not at all while it draws none.
class FrameClock : public QObject {
    Q_OBJECT

public:
    // The window's clock, made on first use as a child of the window.
    static FrameClock* of(QQuickWindow* window);

    int running() const { return static_cast<int>(tickers_.size()); }

private:
    friend class FrameTicker;
    class Driver;
    explicit FrameClock(QQuickWindow* window);
    ~FrameClock() override;
    void add(FrameTicker* ticker);
    void remove(FrameTicker* ticker);
    void frame();
    void drawn();

    QList<FrameTicker*> tickers_;
    QList<FrameTicker*> followers_; // asking for no frames
    QMetaObject::Connection drawnHook_;
    std::unique_ptr<Driver> driver_;
    bool starting_ = false;
};

// An object's place on its window's frame clock: `tick` is called once a
// frame while it runs, at most once every `interval` ms. Without a window it
// keeps its own timer at that interval (headless use, objects not in a scene,
// or a few frames a second where the window's clock would draw every frame
// meanwhile).
class FrameTicker : public QObject {
    Q_OBJECT

public:
    explicit FrameTicker(std::function<void()> tick, QObject* parent = nullptr);
    ~FrameTicker() override;

    void setWindow(QQuickWindow* window);
    void setInterval(int milliseconds);
    // Off: the ticker takes only the frames the window draws for other
    // reasons, and keeps no timer without a window.
    void setAsksForFrames(bool asks);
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
    bool asksForFrames_ = true;
};

} // namespace ui
