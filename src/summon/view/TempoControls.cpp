/*
 * Two mouse controls that change the draft's tempo: an up-and-down drag over the readout, and a
 * sideways drag on a wheel that also paints its scale. Both remember where the press was, wait
 * until the pointer has moved far enough, and then take the draft's tempo as the anchor. From
 * there each move works out the tempo from the anchor and the whole distance since the press.
 * Releasing the button or losing the grab ends the drag.
 */
#include "summon/view/TempoControls.h"

#include "summon/model/SummonDraft.h"
#include "summon/model/TempoLengthRules.h"
#include "summon/view/CardPaint.h"
#include "ui/Colors.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace summon {

namespace {

// Distances in any direction that turn a press into a drag. A move of (1, 1) is about 1.41 long:
// enough for the wheel, but not for the readout.
constexpr double readoutDragStart = 2;
constexpr double wheelDragStart = 1;

} // namespace

TempoReadoutDrag::TempoReadoutDrag(QQuickItem* parent)
    : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeVerCursor);
}

SummonDraft* TempoReadoutDrag::draftObject() const {
    return draft_;
}

void TempoReadoutDrag::setDraftObject(SummonDraft* draft) {
    if (draft != draft_) {
        draft_ = draft;
        emit draftChanged();
    }
}

void TempoReadoutDrag::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position();
    // Keeps an item such as a surrounding Flickable from taking the drag over.
    setKeepMouseGrab(true);
    event->accept();
}

void TempoReadoutDrag::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !draft_) {
        return;
    }
    const QPointF moved = event->position() - *pressAt_;
    if (!anchor_ && std::hypot(moved.x(), moved.y()) < readoutDragStart) {
        return;
    }
    if (!anchor_) {
        // Taken once per drag, so rounding or limits applied to one step don't add up over the
        // next ones.
        anchor_ = draft_->intent().bpm;
        emit draggingChanged();
    }
    const double bpm = readoutTempo(*anchor_, moved.y());
    if (bpm != draft_->intent().bpm) {
        draft_->setTempo(bpm);
    }
    event->accept();
}

// Release and ungrab both end here. The check on the anchor means a second call, or a press that
// never became a drag, doesn't signal a change.
void TempoReadoutDrag::endDrag() {
    pressAt_.reset();
    setKeepMouseGrab(false);
    if (anchor_) {
        anchor_.reset();
        emit draggingChanged();
    }
}

void TempoReadoutDrag::mouseReleaseEvent(QMouseEvent* event) {
    endDrag();
    event->accept();
}

void TempoReadoutDrag::mouseUngrabEvent() {
    endDrag();
}

FineWheel::FineWheel(QQuickItem* parent)
    : DraftItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeHorCursor);
}

void FineWheel::intentChanged() {
    // Intent changes that leave the tempo as last painted need no repaint. Without a draft there
    // is nothing to compare, so it repaints.
    if (!draft() || draft()->intent().bpm != shownBpm_) {
        update();
    }
}

void FineWheel::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const double bpm = draft() ? draft()->intent().bpm : 0;
    // intentChanged compares against this, so it has to hold the tempo that is really on screen.
    shownBpm_ = bpm;
    const double y = 0.34 * h;
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont numbers = cardFont(true, true, 10, ui::FontWeight::regular);
    for (const WheelTick& tick : wheelTicks(bpm, w)) {
        const double t = tick.major ? 11 : 6;
        painter->setPen(QPen(ui::whiteOpacity((tick.major ? 0.5 : 0.25) * tick.fade), 1));
        painter->drawLine(QPointF(tick.x, y - t), QPointF(tick.x, y + t));
        if (tick.labelled) {
            paintCentredText(*painter, QString::number(tick.tempo), QPointF(tick.x, y + 19),
                             numbers, ui::whiteOpacity(0.5 * tick.fade));
        }
    }
    // The needle (its light is the glow the whole wheel casts).
    const double c = w / 2;
    painter->setPen(QPen(cardColour(0x8FEFFF), 2));
    painter->drawLine(QPointF(c, y - 15), QPointF(c, y + 15));
}

void FineWheel::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position();
    setKeepMouseGrab(true);
    event->accept();
}

void FineWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !draft()) {
        return;
    }
    const QPointF moved = event->position() - *pressAt_;
    if (!anchor_ && std::hypot(moved.x(), moved.y()) < wheelDragStart) {
        return;
    }
    if (!anchor_) {
        anchor_ = draft()->intent().bpm;
    }
    const double bpm = wheelTempo(*anchor_, moved.x(), width());
    // Many small moves can give the same tempo, and the draft is written to only when it differs.
    if (bpm != draft()->intent().bpm) {
        draft()->setTempo(bpm);
    }
    event->accept();
}

void FineWheel::mouseReleaseEvent(QMouseEvent* event) {
    pressAt_.reset();
    anchor_.reset();
    setKeepMouseGrab(false);
    event->accept();
}

void FineWheel::mouseUngrabEvent() {
    pressAt_.reset();
    anchor_.reset();
}

} // namespace summon
