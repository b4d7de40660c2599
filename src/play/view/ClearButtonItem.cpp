/*
 * Passes presses on a round button to a ClearHold and paints what that object reports for the
 * frame time. The hold answers through two callbacks: one emits the clear request, the other
 * announces a state change and redraws. A new hit count from outside also goes to the hold, so the
 * ring can react to clears that did not start here. A forced hold value, when set, is handed to
 * the hold with the frame time, or used directly when there is no client.
 */
#include "play/view/ClearButtonItem.h"

#include "engine/model/EngineClient.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace play {

using namespace paint;

namespace {

constexpr double buttonSize = 50;
constexpr double gap = 10;

QFont labelFont() {
    QFont font = ui::themeFont({false, false, false, 10.5, ui::FontWeight::semibold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    return font;
}

} // namespace

ClearButtonItem::ClearButtonItem(QQuickItem* parent)
    : ControlItem(parent) {
    setBleed(14);
    clientAttached();
}

void ClearButtonItem::clientAttached() {
    // Holds run on the client's time base; without a client there is none
    // and a press does nothing.
    hold_.reset();
    if (engine::EngineClient* client = engineClient()) {
        // The hold belongs to the item and is rebuilt for each client, so a press in progress is
        // dropped when the client changes.
        hold_ = std::make_unique<ClearHold>(
            client->timeBase(), [this] { emit clearRequested(); }, [this] { changed(); });
    }
}

void ClearButtonItem::changed() {
    emit stateChanged();
    refresh();
}

void ClearButtonItem::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    emit lookChanged();
    update();
}

void ClearButtonItem::setHits(int hits) {
    // The first value is just a baseline: starting at 3 reports no clear, while a later 4 does.
    // The optional is what tells a first value of 0 from the initial hits_ of 0.
    const bool first = !hitsSeen_;
    hitsSeen_ = hits;
    if (hits == hits_ && !first) {
        return;
    }
    const bool moved = !first && hits != hits_;
    hits_ = hits;
    emit lookChanged();
    if (moved && hold_) {
        hold_->cleared();
    }
}

QVariant ClearButtonItem::debugHoldValue() const {
    return debugHold_ ? QVariant(*debugHold_) : QVariant();
}

void ClearButtonItem::setDebugHold(const QVariant& hold) {
    bool ok = false;
    const double value = hold.toDouble(&ok);
    // An undefined, null or non-numeric value removes the override. A plain 0 is kept as a forced
    // value.
    const std::optional<double> next =
        hold.isValid() && !hold.isNull() && ok ? std::optional(value) : std::nullopt;
    if (next == debugHold_) {
        return;
    }
    debugHold_ = next;
    emit lookChanged();
    changed();
}

QString ClearButtonItem::labelText() const {
    return hold_ && hold_->hint(now()) ? QStringLiteral("HOLD") : QStringLiteral("CLEAR");
}

double ClearButtonItem::currentRing() const {
    return hold_ ? hold_->ring(now(), debugHold_) : debugHold_.value_or(0);
}

// Centres label, gap and button as one stack in the face. With a face 100 high and a label 14 high
// the stack is 74, so the label starts 13 down and the circle at 13 + 14 + 10 = 37. In a face
// lower than the stack, the label stays at the top edge.
QRectF ClearButtonItem::buttonRect() const {
    const QRectF f = face();
    const double labelHeight = QFontMetricsF(labelFont()).height();
    const double stack = labelHeight + gap + buttonSize;
    const double top = f.top() + std::max((f.height() - stack) / 2, 0.0);
    return {f.center().x() - buttonSize / 2, top + labelHeight + gap, buttonSize, buttonSize};
}

bool ClearButtonItem::hits(const QPointF& point) const {
    return onShape(ui::HitForm::Circle, buttonRect(), point);
}

bool ClearButtonItem::responding(double t) const {
    Q_UNUSED(t);
    return hold_ && hold_->busy(debugHold_);
}

void ClearButtonItem::mousePressEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    // Taken even without a client, so the press does not pass on to an item underneath.
    event->accept();
    if (hold_) {
        hold_->press();
    }
}

void ClearButtonItem::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    if (hold_) {
        hold_->release();
    }
}

// A press taken away clears nothing and asks for no hold.
void ClearButtonItem::mouseUngrabEvent() {
    if (hold_) {
        hold_->cancel();
    }
}

void ClearButtonItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The two values colour different parts: progress turns the label and the cross pink, m fills
    // the disc and the ring. A ring shown without hold progress therefore leaves the cross white.
    const double progress = hold_ ? hold_->holdProgress(t, debugHold_) : debugHold_.value_or(0);
    const double m = hold_ ? hold_->ring(t, debugHold_) : progress;
    const bool hint = hold_ && hold_->hint(t);
    const QColor pink = ui::color24(ui::rgb::pink);

    // The label.
    const QFont font = labelFont();
    painter->setFont(font);
    painter->setPen(hint || progress > 0 ? pink : ui::whiteOpacity(0.68));
    const QRectF button = buttonRect();
    const QRectF labelBox(face().left(), button.top() - gap - QFontMetricsF(font).height(),
                          face().width(), QFontMetricsF(font).height());
    painter->drawText(labelBox, Qt::AlignCenter,
                      hint ? QStringLiteral("HOLD") : QStringLiteral("CLEAR"));

    // The button, pressed in while held.
    if (hold_ && hold_->pressed()) {
        // Shrinks about the centre. The painter keeps this transform for all that follows, while
        // the label, already drawn, stays still.
        painter->translate(button.center());
        painter->scale(0.95, 0.95);
        painter->translate(-button.center());
    }
    shadows_.draw(painter, button, buttonSize / 2, 6, QColor(0, 0, 0, 128), 4);
    glass(painter, button, buttonSize / 2, ui::color24(ui::rgb::cyan), hovered() ? 0.22 : 0.1, 0.7);
    if (m > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(pink, 0.12 * std::min(m, 1.0)));
        painter->drawEllipse(button);
        const QRectF ring = button.adjusted(2, 2, -2, -2);
        QPainterPath arcPath;
        // Starts at twelve o'clock; the negative span runs clockwise. An m of 0.25 gives -90
        // degrees and ends at three o'clock, and values above 1 stop at one full turn.
        arcPath.arcMoveTo(ring, 90);
        arcPath.arcTo(ring, 90, -360 * std::min(m, 1.0));
        arcGlow(painter, ring.center(), ring.width() / 2, 90, -360 * std::min(m, 1.0), 3,
                withAlpha(pink, 0.8), 5);
        QPen pen(withAlpha(pink, 0.95), 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setMiterLimit(10);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(arcPath);
    }
    const QColor mark = progress > 0 ? pink : ui::whiteOpacity(active_ ? 0.8 : 0.4);
    const QRectF box(button.center().x() - 6, button.center().y() - 6, 12, 12);
    symbol(painter, QStringLiteral("xmark"), box, mark, 0.9);
}

} // namespace play
