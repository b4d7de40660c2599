#pragma once

#include "engine/model/EngineClient.h"
#include "ui/FrameClock.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

// A painted item that moves with time: while it is visible in a window and
// its owner lets it run, it redraws on the window's frames at most once every
// `frameMs`, and rests otherwise. Its time is the client's (the wall clock
// until it has one).
class TickingItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    // Frames drawn while running (for a test that it moves and rests).
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)

public:
    TickingItem(int frameMs, QQuickItem* parent);
    ~TickingItem() override;

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    int frames() const { return frames_; }

signals:
    void clientChanged();
    void framesChanged();

protected:
    // Seconds since 1 January 2001 by the client's time base.
    double now() const;
    // The owner's own condition for running (on at first).
    void setTicking(bool ticking);
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void follow();

    FrameTicker ticker_;
    QPointer<engine::EngineClient> client_;
    bool ticking_ = true;
    int frames_ = 0;
};

} // namespace ui
