#pragma once

#include "ui/FrameClock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickWindow;

namespace app {

// Keeps Qt Quick's hover bookkeeping bounded while the mouse pointer rests
// over a window whose scene keeps changing (a song playing, the player on
// the keyboard).
//
// At every frame that changes the scene Qt Quick delivers hover again to
// what lies under the resting pointer, and this Qt appends each hover handler
// it passes to a per-device list of delivery targets that only the next
// mouse event empties. With the pointer at rest that list grows by every
// hover handler under it, every frame, for as long as the song plays (about
// half a megabyte a minute, a steady climb of the application's memory).
//
// So once every `periodFrames` frames drawn with the pointer resting inside
// the window, no button held and nothing grabbing the mouse, this sends the
// window one mouse move at the pointer's own position. Qt empties the list
// before it delivers a mouse event; to the items it is the same hover they
// had at the last frame. It is sent after the frame, never while one is
// drawn, and nothing happens while no frames are drawn.
class RestingHoverRefresh : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultPeriodFrames = 240;

    explicit RestingHoverRefresh(QQuickWindow* window, int periodFrames = kDefaultPeriodFrames,
                                 QObject* parent = nullptr);

    // Mouse moves sent so far.
    int refreshes() const { return m_refreshes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pointerResting() const;
    void frameAnimated();
    void refresh();

    QPointer<QQuickWindow> m_window;
    int m_periodFrames = kDefaultPeriodFrames;
    int m_frames = 0;
    bool m_inside = false;
    bool m_queued = false;
    QPointF m_position; // the pointer's last position in the window
    int m_refreshes = 0;
    ui::FrameTicker m_frameTicker;
};

} // namespace app
