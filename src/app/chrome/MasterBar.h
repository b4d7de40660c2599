#pragma once

#include "app/chrome/MeterFrame.h"
#include "engine/model/EngineClient.h"
#include "ui/FrameClock.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace app {

// The master meter's bar: the client's master level and held peak, falling
// between snapshots, redrawn at most 30 times a second while `motion` is on
// (the bar keeps its last picture while it is off), on the window's frame
// clock and only when the picture changes. It reads the client's
// plain meter storage and never observes it.
class MasterBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The engine client; none reads as no level.
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)

public:
    explicit MasterBar(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return m_client; }
    void setClient(engine::EngineClient* client);
    bool motion() const { return m_motion; }
    void setMotion(bool motion);

    void paint(QPainter* painter) override;

    // Draws one frame into a w × h area.
    static void paintFrame(QPainter* painter, double w, double h, const MeterFrame& frame);

signals:
    void clientChanged();
    void motionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateTimeline();

    QPointer<engine::EngineClient> m_client;
    bool m_motion = true;
    // What the last picture showed, in quarter pixels: a frame that
    // would draw the same is skipped.
    std::array<int, 5> shownKey() const;
    std::array<int, 5> m_shown{};
    ui::FrameTicker m_timeline;
};

} // namespace app
