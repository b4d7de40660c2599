#pragma once

#include <QElapsedTimer>
#include <QObject>

class QQuickWindow;

namespace app {

// How long the render thread rests after a swap so that frames come no
// faster than the display shows them: the rest of `periodNs` since the
// previous frame ended, or nothing when the swap itself already waited
// (a swap that waits for the display's refresh takes about a period).
// `sinceLastNs` is the time from the previous frame's end to this swap's end;
// a negative value means there was no previous frame.
qint64 framePacingRestNs(qint64 sinceLastNs, qint64 periodNs);

// Keeps a window's frames to the display's refresh rate where the swap does
// not wait for it: a software GL on a virtual X server, some remote desktops
// and drivers with the swap interval ignored render as fast as they can, so
// every extra request from a timer or a data update costs a whole frame
// that nobody sees. Resting on the render thread after the swap holds the
// next synchronisation back exactly as a waiting swap would; with a swap that
// waits, the rest is nothing. Where frames are drawn on the GUI thread (the
// software renderer, the basic loop) it rests that thread, as a swap waiting
// for the display would there.
class FramePacer : public QObject {
    Q_OBJECT

public:
    explicit FramePacer(QQuickWindow* window, QObject* parent = nullptr);

private:
    void frameSwapped();
    qint64 periodNs() const;

    QQuickWindow* m_window = nullptr;
    // Touched only on the render thread.
    QElapsedTimer m_clock;
    qint64 m_lastEndNs = -1;
};

} // namespace app
