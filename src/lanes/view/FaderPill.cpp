/*
 * Draws the fader and turns pointer events into requests, without ever changing the gain itself. A
 * press or move goes through handle() into the gesture, whose steps leave as changeRequested or
 * resetRequested; the owner answers by setting gainDb, and that moves the knob. Two signals carry
 * every redraw: lookChanged for the properties set from outside, stateChanged for hover and press.
 * Both repaint the pill and make FaderLights follow, since the halo and the knob are separate
 * items that read the pill's shown values.
 */
#include "lanes/view/FaderPill.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/DbLabel.h"
#include "lanes/model/LogFile.h"
#include "lanes/view/FaderLights.h"
#include "ui/GlassShapeItem.h"
#include "ui/GlyphShape.h"
#include "ui/HitShape.h"
#include "ui/Theme.h"
#include "ui/ThemeFont.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <cmath>

namespace lanes {

namespace {

// Replaces the colour's own alpha instead of scaling it.
QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

// The take lane's microphone in the square `box`: its head, the cradle
// under it and the stand, as one outline.
QPainterPath micShape(const QRectF& box) {
    const double s = box.width();
    const double x = box.left();
    const double cy = box.center().y();
    QPainterPath head;
    head.addRoundedRect(QRectF(x + s * 0.3, cy - s * 0.5, s * 0.4, s * 0.62), s * 0.2, s * 0.2);
    QPainterPath cradle;
    cradle.arcMoveTo(QRectF(x + s * 0.15, cy - s * 0.3, s * 0.7, s * 0.55), 180);
    // Qt's angles run counter-clockwise, so 180 degrees from 180 sweep the lower half of the
    // ellipse, from its left end to its right. The stand then starts at the arc's lowest point, cy
    // + 0.25 s.
    cradle.arcTo(QRectF(x + s * 0.15, cy - s * 0.3, s * 0.7, s * 0.55), 180, 180);
    cradle.moveTo(x + s * 0.5, cy + s * 0.25);
    cradle.lineTo(x + s * 0.5, cy + s * 0.45);
    return head.united(ui::strokeOutline(cradle, std::max(s * 0.09, 1.0)));
}

// Grey by (1 - saturation) as the whole pill's desaturation.
QColor desaturated(const QColor& c, double saturation) {
    // Each channel moves towards the weighted grey, and alpha is kept. Pure red at 0.35 becomes
    // about (0.54, 0.19, 0.19); at 1 a colour stays as it is.
    const double grey = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    const auto mix = [&](double v) { return static_cast<float>(grey + (v - grey) * saturation); };
    return QColor::fromRgbF(mix(c.redF()), mix(c.greenF()), mix(c.blueF()), c.alphaF());
}

} // namespace

FaderPill::FaderPill(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    connect(this, &FaderPill::lookChanged, this, [this] { update(); });
    connect(this, &FaderPill::stateChanged, this, [this] { update(); });
    // Made in the constructor's body because FaderLights reads the pill's values at once; as a
    // child object it is deleted with the pill.
    lights_ = new FaderLights(this);
    for (const auto change : {&FaderPill::lookChanged, &FaderPill::stateChanged}) {
        connect(this, change, lights_, &FaderLights::follow);
    }
    // A resize emits neither of the pill's own signals, so the lights are tied to the size
    // separately.
    connect(this, &QQuickItem::widthChanged, lights_, &FaderLights::follow);
    connect(this, &QQuickItem::heightChanged, lights_, &FaderLights::follow);
}

void FaderPill::setRole(const QString& v) {
    engine::publishIfChanged(this, role_, v, &FaderPill::lookChanged);
}
void FaderPill::setGainDb(double v) {
    engine::publishIfChanged(this, gainDb_, v, &FaderPill::lookChanged);
}
void FaderPill::setDefaultDb(double v) {
    engine::publishIfChanged(this, defaultDb_, v, &FaderPill::lookChanged);
}
void FaderPill::setColor(const QColor& v) {
    engine::publishIfChanged(this, color_, v, &FaderPill::lookChanged);
}
void FaderPill::setRowH(double v) {
    engine::publishIfChanged(this, rowH_, v, &FaderPill::lookChanged);
}
void FaderPill::setAudible(bool v) {
    engine::publishIfChanged(this, audible_, v, &FaderPill::lookChanged);
}
void FaderPill::setMixable(bool v) {
    // Not QQuickItem's own enabled: within this class the flag only reaches the knob's look.
    engine::publishIfChanged(this, enabled_, v, &FaderPill::lookChanged);
}
void FaderPill::setActive(bool v) {
    engine::publishIfChanged(this, active_, v, &FaderPill::lookChanged);
}
void FaderPill::setCompact(bool v) {
    engine::publishIfChanged(this, compact_, v, &FaderPill::lookChanged);
}

double FaderPill::knobX() const {
    return faderKnobX(width(), faderPosition(gainDb_), cornerRadius());
}

double FaderPill::cornerRadius() const {
    // The default row height of 28 gives 10.8 and is capped at 9; a row of 20 gives 7.7.
    return std::min(rowH_ / 2.6, 9.0);
}

double FaderPill::trackY() const {
    // The line stays at least 4 above the bottom edge: 28 would give 3.64, while a row of 40 gives
    // 5.2.
    return height() - std::max(0.13 * rowH_, 4.0);
}

QColor FaderPill::shownColor() const {
    return desaturated(color_, audible_ ? 1.0 : 0.35);
}

double FaderPill::shownOpacity() const {
    // Not being heard outweighs active: such a lane is at 0.42 either way, and 0.55 is for one
    // that is heard but inactive.
    return audible_ ? (active_ ? 1.0 : 0.55) : 0.42;
}

void FaderPill::handle(double x, Qt::KeyboardModifiers mods, bool repeatedClick) {
    // The keys held right now are added to the event's, so a modifier counts when either source
    // reports it.
    mods |= QGuiApplication::queryKeyboardModifiers();
    FaderMods m;
    m.shift = mods.testFlag(Qt::ShiftModifier);
    // Window managers often take Alt with the mouse: Meta resets as well.
    m.reset = mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::MetaModifier) || repeatedClick;
    // Read before the gesture moves, so that stateChanged goes out with a press's first step and
    // not with each later one.
    const bool wasPressed = gesture_.pressed();
    gesture_.move(
        pressX_, x, width(), m, [this] { return gainDb_; }, [this] { return defaultDb_; },
        [this](const FaderStep& step) {
            // Logged ahead of the checks below, so steps that are not sent appear in the log too.
            if (faderLogOn()) {
                appendFaderLog(faderLogLine(logTimeNow(), role_, step));
            }
            if (step.kind == FaderStep::Kind::reset) {
                emit resetRequested();
                return;
            }
            if (!step.send) {
                return;
            }
            // The gain shown is the client's: the mixer shows a change at
            // once, and a change it refuses is never drawn.
            emit changeRequested(step.newDb);
        });
    if (!wasPressed) {
        emit stateChanged();
    }
}

bool FaderPill::contains(const QPointF& point) const {
    // Repeats the formula of cornerRadius(); the two must stay equal, or the area that answers the
    // pointer no longer matches the drawn shape.
    return ui::hitShapeContains(ui::HitForm::Rounded, size(), std::min(rowH_ / 2.6, 9.0), point);
}

void FaderPill::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pressX_ = event->position().x();
    // Ends whatever gesture was left, so handle() sees a new press and announces it.
    gesture_.end();
    // Every press of a quick series after the first (a double click's
    // second, a triple click's third...) resets, wherever it lands.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const int clicks =
        clicks_.press(event->timestamp(), event->globalPosition(),
                      event->flags().testFlag(Qt::MouseEventCreatedDoubleClick),
                      hints->mouseDoubleClickInterval(), hints->mouseDoubleClickDistance());
    handle(pressX_, event->modifiers(), clicks >= 2);
}

void FaderPill::mouseDoubleClickEvent(QMouseEvent* event) {
    // Its press has reset the fader already.
    event->accept();
}

void FaderPill::mouseMoveEvent(QMouseEvent* event) {
    // Moves that come after the press was taken away are swallowed without changing the gain.
    if (gesture_.pressed()) {
        handle(event->position().x(), event->modifiers(), false);
    }
    event->accept();
}

void FaderPill::mouseReleaseEvent(QMouseEvent* event) {
    gesture_.end();
    emit stateChanged();
    event->accept();
}

// A press taken away (a scroll that starts) ends there.
void FaderPill::mouseUngrabEvent() {
    // The check keeps an ungrab that follows a normal release from announcing the state a second
    // time.
    if (gesture_.pressed()) {
        gesture_.end();
        emit stateChanged();
    }
}

void FaderPill::hoverEnterEvent(QHoverEvent* event) {
    hovered_ = true;
    setCursor(Qt::SizeHorCursor);
    emit stateChanged();
    event->accept();
}

void FaderPill::hoverLeaveEvent(QHoverEvent* event) {
    hovered_ = false;
    unsetCursor();
    emit stateChanged();
    event->accept();
}

void FaderPill::paint(QPainter* p) {
    const double w = width();
    const double h = height();
    const double r = cornerRadius();
    const bool drag = gesture_.pressed();
    const QColor lane = shownColor();
    p->setRenderHint(QPainter::Antialiasing);
    // Multiplies with the alpha of everything painted below. The lights are items of their own, so
    // they set the same opacity themselves.
    p->setOpacity(shownOpacity());
    // Glass (body, rim in the lane's colour, inner highlight), then the lane
    // tint over it. The halo and the knob are the lights' (FaderLights).
    const QRectF pill(0, 0, w, h);
    ui::GlassShapeItem::paintGlass(p, pill, r, Qt::white, 0, lane, (drag || hovered_) ? 0.34 : 0.12,
                                   0.66);
    QPainterPath shape;
    shape.addRoundedRect(pill, r, r);
    QLinearGradient tint(0, 0, w, 0);
    tint.setColorAt(0, alpha(lane, 0.13));
    tint.setColorAt(0.5, alpha(lane, 0.03));
    tint.setColorAt(1, alpha(lane, 0));
    p->fillPath(shape, tint);

    const double line = trackY();
    const double kx = knobX();
    p->setPen(Qt::NoPen);
    p->setBrush(ui::whiteOpacity(0.09));
    p->drawRoundedRect(QRectF(6, line - 0.75, std::max(w - 12, 0.0), 1.5), 0.75, 0.75);
    // Fill, glowing in the lane's colour.
    const double fillW = std::max(kx - 6, 0.0);
    if (fillW > 0) {
        glows_.draw(p, QRectF(6, line - 0.75, fillW, 1.5), 0.75, 2, alpha(lane, 0.6));
        QLinearGradient fill(6, 0, 6 + fillW, 0);
        fill.setColorAt(0, alpha(lane, 0.25));
        fill.setColorAt(1, alpha(lane, 0.95));
        p->setBrush(fill);
        p->drawRoundedRect(QRectF(6, line - 0.75, fillW, 1.5), 0.75, 0.75);
    }
    p->fillRect(QRectF(w * faderZeroPosition() - 0.5, line - 2.5, 1, 5), ui::whiteOpacity(0.38));

    // Label: icon and name (or, compact while hovered or dragged, the gain).
    const double lead = std::min(0.3 * rowH_, 11.0);
    // Raises the label above the middle to make room for the track line below: by 1.96 in a row of
    // 28, and by 3 at most.
    const double lift = std::min(0.07 * rowH_, 3.0);
    const double cy = h / 2 - lift;
    double x = lead;
    if (engine::isTakeRole(role_)) {
        // The microphone, over its glow (the lane's colour at 0.8).
        const double s = std::min(0.34 * rowH_, 11.0);
        const QPainterPath mic = micShape(QRectF(x, cy - s / 2, s, s));
        glows_.path(p, QStringLiteral("mic %1").arg(s), mic, alpha(lane, 0.8), 3);
        p->fillPath(mic, lane);
        x += s + 6;
    } else {
        // The dot, over its glow (the lane's colour at 0.9).
        glows_.draw(p, QRectF(x, cy - 3, 6, 6), 3, 3, alpha(lane, 0.9));
        p->setPen(Qt::NoPen);
        p->setBrush(lane);
        p->drawEllipse(QRectF(x, cy - 3, 6, 6));
        x += 6 + 6;
    }
    const bool showGain = compact_ && (hovered_ || drag);
    ui::FontRequest req;
    req.textFace = true;
    req.weight = ui::FontWeight::semibold;
    QString text;
    if (showGain) {
        req.fixedDigits = true;
        req.size = std::clamp(0.42 * rowH_, 10.5, 13.0);
        text = dbLabel(gainDb_) + QStringLiteral(" dB");
    } else {
        req.size = std::clamp(0.38 * rowH_, 10.5, 13.0);
        text = engine::laneLabel(role_);
    }
    QFont font = ui::themeFont(req);
    // Only the name is spaced out, and this has to happen before the text is measured below.
    if (!showGain) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    }
    // Keeps 9 free at the right. The floor of 1 keeps the width and the scale factor positive in a
    // very narrow pill.
    const double room = std::max(w - 7 - 2 - x, 1.0);
    QFontMetricsF metrics(font);
    const double textW = metrics.horizontalAdvance(text);
    // Text of 80 in a room of 60 is scaled by 0.75; text of 120 would need 0.5, stops at 0.6 and
    // is cut. The letter spacing is absolute and does not shrink with the font, so a scaled name
    // can still be slightly too wide; the elision catches that as well.
    if (textW > room) {
        // Scaled down to 0.6 when it does not fit, then cut.
        font.setPointSizeF(font.pointSizeF() * std::max(room / textW, 0.6));
        // Metrics keep the font they were made from, so they are rebuilt for the smaller size; the
        // text's height and the cut depend on them.
        metrics = QFontMetricsF(font);
    }
    p->setFont(font);
    p->setPen(ui::whiteOpacity(0.9));
    p->drawText(QRectF(x, cy - metrics.height() / 2, room, metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, room));
}

} // namespace lanes
