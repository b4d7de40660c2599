/*
 * Turns a press and release on the hit shape into a clicked signal, then a brief dip in scale
 * measured from one stored time. The press arms a flag; the release consumes it, emits the signal
 * and only then stamps the time. Painting code reads the scale for its frame time, and the base's
 * timeline keeps redrawing while responding() is true.
 */
#include "play/view/ButtonItem.h"

#include "play/model/Motion.h"

#include <QMouseEvent>
#include <QPainter>

namespace play {

ButtonItem::ButtonItem(QQuickItem* parent)
    : ControlItem(parent) {}

void ButtonItem::setDownScale(double scale) {
    if (qFuzzyCompare(downScale_, scale)) {
        return;
    }
    downScale_ = scale;
    emit downScaleChanged();
}

double ButtonItem::pressScaleAt(double t) const {
    if (!clickedAt_) {
        return 1;
    }
    const double since = t - *clickedAt_;
    if (since >= motion::pressSettleSeconds) {
        return 1;
    }
    return motion::pressScale(since, downScale_);
}

double ButtonItem::pressDepthAt(double t) const {
    const double depth = 1 - downScale_;
    return depth > 0 ? (1 - pressScaleAt(t)) / depth : 0;
}

bool ButtonItem::responding(double t) const {
    return clickedAt_ && t - *clickedAt_ < motion::pressSettleSeconds;
}

void ButtonItem::mousePressEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    pressing_ = true;
    event->accept();
}

void ButtonItem::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the shape is no click, even if the press began on it.
    const bool click = pressing_ && hits(event->position());
    pressing_ = false;
    if (click) {
        emit clicked();
        startPressFeedback();
    }
}

void ButtonItem::mouseUngrabEvent() {
    pressing_ = false;
}

void ButtonItem::startPressFeedback() {
    clickedAt_ = now();
    refresh();
}

void ButtonItem::applyPressScale(QPainter* painter, double t) const {
    const double scale = pressScaleAt(t);
    if (qFuzzyCompare(scale, 1.0)) {
        return;
    }
    const QPointF centre = face().center();
    painter->translate(centre);
    painter->scale(scale, scale);
    painter->translate(-centre);
}

} // namespace play
