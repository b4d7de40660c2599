/*
 * Draws the ATMOS capsule and turns mouse gestures on it into calls on the Atmos object. Mouse
 * events go through pressBegan and pressEnded to a PressHold, which separates a click from a long
 * press. The Atmos object's change signals come back to changed(), which resizes the item,
 * announces the new look and asks for a repaint. State, caption, tooltip and width are computed
 * from the Atmos object on demand, not stored. Gestures need an attached client, because the
 * PressHold is built on its time base.
 */
#include "play/view/AtmosPillItem.h"

#include "engine/model/EngineClient.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosFaces.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace play {

using namespace paint;

namespace {

constexpr double capsuleHeight = 30;
constexpr double padding = 15;
constexpr double spacing = 7;

QFont wordFont() {
    QFont font = ui::themeFont({false, false, false, 11, ui::FontWeight::semibold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    return font;
}

} // namespace

AtmosPillItem::AtmosPillItem(QQuickItem* parent)
    : ControlItem(parent) {
    // The bleed has to be set before changed(), which adds it to the implicit size.
    setBleed(14);
    setFrameRate(30);
    changed();
}

void AtmosPillItem::setAtmos(Atmos* atmos) {
    if (atmos_ == atmos) {
        return;
    }
    // Drops the old object's connections, so that its later changes no longer resize or repaint
    // this pill.
    if (atmos_) {
        disconnect(atmos_, nullptr, this, nullptr);
    }
    atmos_ = atmos;
    if (atmos_) {
        connect(atmos_, &Atmos::atmosChanged, this, &AtmosPillItem::changed);
        connect(atmos_, &Atmos::atmosSentChanged, this, &AtmosPillItem::changed);
    }
    emit atmosChanged();
    changed();
}

void AtmosPillItem::clientAttached() {
    // The old hold goes first, as it was built on the previous client's time base. With no client
    // hold_ stays null, and the press handlers then do nothing.
    hold_.reset();
    if (engine::EngineClient* client = engineClient()) {
        // Runs when the press has lasted long enough, while the button is still down. Capturing
        // this is sound because the item owns the PressHold.
        hold_ = std::make_unique<PressHold>(client->timeBase(), pillHoldSeconds, [this] {
            if (atmos_) {
                atmos_->atmosOff();
            }
            changed();
        });
    }
}

void AtmosPillItem::changed() {
    // The width depends on the state, so the size is set again on every change.
    setImplicitSize(capsuleWidth() + 2 * bleed(), capsuleHeight + 2 * bleed());
    emit lookChanged();
    refresh();
}

QString AtmosPillItem::pillState() const {
    if (!atmos_) {
        return QStringLiteral("off");
    }
    return play::pillState(atmos_->atmos(), atmos_->atmosSent().has_value());
}

QString AtmosPillItem::caption() const {
    return pillCaption(pillState(), atmos_ ? atmos_->atmos() : std::nullopt);
}

QString AtmosPillItem::tooltip() const {
    return pillTooltip(atmos_ ? atmos_->atmos() : std::nullopt);
}

double AtmosPillItem::capsuleWidth() const {
    double w = 2 * padding + 11.5 + spacing +
               QFontMetricsF(wordFont()).horizontalAdvance(QStringLiteral("ATMOS"));
    // The waiting arrow adds its gap and its own size, 15.5 in all. paint() advances by the same
    // figures, so the two must be changed together.
    if (pillState() == QLatin1String("swap_pending")) {
        w += spacing + 8.5;
    }
    return w;
}

QRectF AtmosPillItem::capsule() const {
    const QRectF f = face();
    const double w = capsuleWidth();
    return {f.center().x() - w / 2, f.top(), w, capsuleHeight};
}

bool AtmosPillItem::hits(const QPointF& point) const {
    return onShape(ui::HitForm::Capsule, capsule(), point);
}

bool AtmosPillItem::animating(double t) const {
    Q_UNUSED(t);
    return pillAnimates(pillState());
}

bool AtmosPillItem::responding(double t) const {
    Q_UNUSED(t);
    return pressed();
}

void AtmosPillItem::pressBegan() {
    // Repaints only if the hold accepted the press.
    if (hold_ && hold_->press()) {
        changed();
    }
}

// Ends a press. If the long press has already fired, the release does nothing more than refresh
// the look; otherwise it counts as a click.
void AtmosPillItem::pressEnded(bool option) {
    if (!hold_ || !hold_->pressed()) {
        return;
    }
    const bool fired = hold_->release();
    if (!fired) {
        hold_->markFired();
        if (atmos_) {
            if (option) {
                atmos_->atmosOff();
            } else {
                atmos_->atmosNext();
            }
        }
    }
    changed();
}

void AtmosPillItem::mousePressEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        // Ignoring a press outside the capsule lets Qt offer it to items underneath.
        event->ignore();
        return;
    }
    event->accept();
    pressBegan();
}

void AtmosPillItem::mouseReleaseEvent(QMouseEvent* event) {
    // The modifiers are read at release, so Alt pressed after the button went down still counts.
    pressEnded(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

// A lost grab cancels the press: the hold is released, but neither atmosNext nor atmosOff is
// called from here.
void AtmosPillItem::mouseUngrabEvent() {
    if (hold_ && hold_->pressed()) {
        hold_->release();
        changed();
    }
}

void AtmosPillItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QString s = pillState();
    // With motion off, the pulse rests at its midpoint instead of following the clock.
    const double g = motion() ? pillPulse(t) : 0.5;
    const double h = pillGlow(s, g);
    // Progress of the hold ring, full after half a second: 0.2 s into a press gives 0.4. Without a
    // press the start falls back to t, which gives 0 and no ring.
    const double m = hold_ ? std::min(2 * (t - hold_->pressStart().value_or(t)), 1.0) : 0;
    const QColor aqua = ui::color24(ui::rgb::aqua);
    const QColor pink = ui::color24(ui::rgb::pink);
    const QRectF c = capsule();
    const double r = capsuleHeight / 2;

    if (pressed()) {
        // Shrinks about the capsule's centre; scaling alone would pull it towards the origin.
        painter->translate(c.center());
        painter->scale(0.96, 0.96);
        painter->translate(-c.center());
    }
    // 3. The drop shadow, then 2.1 the glass.
    if (h > 0) {
        shadows_.draw(painter, c, r, 9, withAlpha(aqua, 0.4 * h));
    } else {
        shadows_.draw(painter, c, r, 4, QColor(0, 0, 0, 102), 3);
    }
    glass(painter, c, r, aqua, 0.2 + 0.5 * h + (hovered() ? 0.1 : 0), 0.7);
    // 2.2 The glow fill and rim.
    if (h > 0) {
        QPainterPath shape;
        shape.addRoundedRect(c, r, r);
        QRadialGradient fill(QPointF(c.left() + 0.5 * c.width(), c.top() + 0.85 * capsuleHeight),
                             70);
        // The gradient's radius is 70, so this stop keeps the strongest colour one unit out from
        // the centre.
        fill.setColorAt(1.0 / 70, withAlpha(aqua, 0.26 * h));
        fill.setColorAt(1, withAlpha(aqua, 0.05 * h));
        painter->fillPath(shape, fill);
        painter->setPen(QPen(withAlpha(aqua, 0.75 * h), 1.1));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the 1.1 pen, which keeps the rim inside the capsule.
        painter->drawRoundedRect(c.adjusted(0.55, 0.55, -0.55, -0.55), r - 0.55, r - 0.55);
    }
    // 2.3 The hold ring: the capsule's outline from the top centre.
    if (m > 0) {
        const QRectF inset = c.adjusted(1, 1, -1, -1);
        QPainterPath outline;
        const double ir = inset.height() / 2;
        const QPointF top(inset.center().x(), inset.top());
        outline.moveTo(top);
        outline.lineTo(inset.right() - ir, inset.top());
        // Qt measures angles anticlockwise from three o'clock, so 90 with a sweep of -180 runs
        // clockwise from the top round the right end. The second arc does the same from the bottom
        // round the left.
        outline.arcTo(QRectF(inset.right() - 2 * ir, inset.top(), 2 * ir, 2 * ir), 90, -180);
        outline.lineTo(inset.left() + ir, inset.bottom());
        outline.arcTo(QRectF(inset.left(), inset.top(), 2 * ir, 2 * ir), 270, -180);
        outline.lineTo(top);
        QPainterPath trimmed;
        const int steps = 96;
        // The number of segments grows with progress: m 0.25 gives 24. The points are spread over
        // 0..m, so the last lands exactly on m and the tip moves smoothly rather than in steps of
        // 1/96.
        const int shown = static_cast<int>(std::ceil(steps * m));
        trimmed.moveTo(outline.pointAtPercent(0));
        for (int i = 1; i <= shown; ++i) {
            trimmed.lineTo(outline.pointAtPercent(std::min(1.0, m * i / shown)));
        }
        strokeGlow(painter, trimmed, 2, withAlpha(pink, 0.8), 4);
        QPen pen(withAlpha(pink, 0.95), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(trimmed);
    }

    // 1. The row: waves, the word and the arrow while the next texture waits.
    double x = c.left() + padding;
    const double cy = c.center().y();
    const QRectF waves(x, cy - 5.75, 11.5, 11.5);
    const QColor waveColor = h > 0 ? aqua : ui::whiteOpacity(0.62);
    if (h > 0) {
        shadows_.path(painter, QStringLiteral("waves"),
                      symbolPath(QStringLiteral("water.waves"), waves, 1.2),
                      withAlpha(aqua, 0.8 * h), 4);
    }
    symbol(painter, QStringLiteral("water.waves"), waves, waveColor, 1.2);
    x += 11.5 + spacing;
    const QFont font = wordFont();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(ui::whiteOpacity(h > 0.5 ? 0.95 : 0.85));
    // drawText takes a baseline: an ascent of 10 and a descent of 3 put it 3.5 below the centre
    // line.
    painter->drawText(QPointF(x, cy + (metrics.ascent() - metrics.descent()) / 2),
                      QStringLiteral("ATMOS"));
    if (s == QLatin1String("swap_pending")) {
        x += metrics.horizontalAdvance(QStringLiteral("ATMOS")) + spacing;
        symbol(painter, QStringLiteral("arrow.right"), QRectF(x, cy - 4.25, 8.5, 8.5),
               withAlpha(aqua, 0.6 + 0.4 * g), 1.5);
    }
}

} // namespace play
