/*
 * Drives repaints of a painted item from a frame ticker. Three things decide whether it runs: the
 * owner's flag, visibility and having a window. A change in one of them leads to follow(), which
 * starts or stops the ticker.
 */
#include "ui/TickingItem.h"

#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"

namespace ui {

TickingItem::TickingItem(int frameMs, QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] {
        ++frames_;
        emit framesChanged();
        update();
    }) {
    setAntialiasing(true);
    ticker_.setInterval(frameMs);
    connect(this, &QQuickItem::visibleChanged, this, &TickingItem::follow);
}

TickingItem::~TickingItem() = default;

void TickingItem::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        emit clientChanged();
        // Repaints at once, since a resting item would otherwise keep showing the old client's
        // time.
        update();
    }
}

double TickingItem::now() const {
    return client_ != nullptr ? client_->now() : engine::secondsSinceReferenceDate();
}

void TickingItem::setTicking(bool ticking) {
    if (ticking_ != ticking) {
        ticking_ = ticking;
        follow();
    }
}

void TickingItem::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        // The ticker gets its new window, or null on removal, before follow() may start it.
        ticker_.setWindow(data.window);
        follow();
    }
    QQuickPaintedItem::itemChange(change, data);
}

void TickingItem::follow() {
    if (ticking_ && isVisible() && window() != nullptr) {
        ticker_.start();
    } else {
        ticker_.stop();
    }
}

} // namespace ui
