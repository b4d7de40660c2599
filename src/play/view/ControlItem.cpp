/*
 * Decides when a control is redrawn and how it follows the pointer. Changes to the client, motion
 * or hover end in refresh(), which asks for a repaint and checks whether the timeline should run.
 * Each tick makes the same check, so the timeline stops by itself once the subclass reports no
 * more movement. Hover events are tested against the face and the hit shape separately.
 */
#include "play/view/ControlItem.h"

#include "engine/model/TimeBase.h"

#include <QCursor>

namespace play {

ControlItem::ControlItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] {
        update();
        updateTimeline();
    }) {
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFrameRate(60);
}

void ControlItem::setClient(engine::EngineClient* client) {
    if (client_ == client) {
        return;
    }
    if (client_) {
        // Drops every connection from the old client to this item, so a subclass that connects in
        // clientAttached() need not undo its own.
        disconnect(client_, nullptr, this, nullptr);
    }
    client_ = client;
    // Runs before the signal, so that handlers of clientChanged find the subclass already set up
    // for the new client.
    clientAttached();
    emit clientChanged();
    refresh();
}

void ControlItem::setMotion(bool motion) {
    if (motion_ == motion) {
        return;
    }
    motion_ = motion;
    emit motionChanged();
    refresh();
}

void ControlItem::setBleed(double bleed) {
    // qFuzzyCompare works relative to the smaller value, which leaves no tolerance at 0, the
    // default bleed; adding 1 to both sides restores it.
    if (qFuzzyCompare(bleed_ + 1, bleed + 1)) {
        return;
    }
    bleed_ = bleed;
    emit bleedChanged();
    update();
}

double ControlItem::now() const {
    const engine::EngineClient* client = engineClient();
    return client ? client->now() : engine::secondsSinceReferenceDate();
}

QRectF ControlItem::face() const {
    return QRectF(0, 0, width(), height()).adjusted(bleed_, bleed_, -bleed_, -bleed_);
}

bool ControlItem::contains(const QPointF& point) const {
    // Asked of every control at each frame the pointer rests in the window:
    // the hit shapes lie inside the item, so a point outside it is answered
    // before any shape (some measure text) is worked out.
    if (!QRectF(0, 0, width(), height()).contains(point)) {
        return false;
    }
    return face().contains(point) || hits(point);
}

bool ControlItem::hits(const QPointF& point) const {
    return face().contains(point);
}

bool ControlItem::onShape(ui::HitForm form, const QRectF& rect, const QPointF& point,
                          double radius) {
    return ui::hitShapeContains(form, rect.size(), radius, point - rect.topLeft());
}

void ControlItem::refresh() {
    update();
    updateTimeline();
}

void ControlItem::setFrameRate(int fps) {
    // Whole-number division: 60 frames give an interval of 16 and 30 give 33. A rate of 0 or less
    // counts as 1, so nothing divides by zero.
    ticker_.setInterval(1000 / std::max(fps, 1));
}

void ControlItem::updateTimeline() {
    ticker_.setWindow(window());
    const double t = now();
    // The motion flag gates only the idle animation; a response to a person runs regardless. A
    // hidden item or one without a window runs neither.
    const bool run =
        isVisible() && window() != nullptr && (responding(t) || (motion_ && animating(t)));
    if (run == ticker_.isActive()) {
        return;
    }
    if (run) {
        ticker_.start();
    } else {
        ticker_.stop();
        update(); // the resting picture
    }
    emit tickingChanged();
}

void ControlItem::setHovered(bool hovered) {
    if (hovered_ == hovered) {
        return;
    }
    hovered_ = hovered;
    if (hovered) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    emit hoveredChanged();
    refresh();
}

void ControlItem::setFaceHovered(bool hovered) {
    if (faceHovered_ == hovered) {
        return;
    }
    faceHovered_ = hovered;
    emit faceHoveredChanged();
}

void ControlItem::followPointer(const QPointF& point) {
    setFaceHovered(face().contains(point));
    setHovered(hits(point));
}

void ControlItem::hoverEnterEvent(QHoverEvent* event) {
    followPointer(event->position());
}

void ControlItem::hoverMoveEvent(QHoverEvent* event) {
    followPointer(event->position());
}

void ControlItem::hoverLeaveEvent(QHoverEvent* event) {
    Q_UNUSED(event);
    setFaceHovered(false);
    setHovered(false);
}

void ControlItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        // Visibility and window are part of the run condition, so the timeline has to be checked
        // again when either changes.
        updateTimeline();
    }
}

} // namespace play
