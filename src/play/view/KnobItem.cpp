/*
 * Paints a rotary knob and turns vertical mouse drags into requests for a new value. The item
 * never changes its own value: it emits valueRequested, and the dial moves only when the owner
 * answers through setValue. A press inside the dial records the start value and height, moves are
 * measured against both, and a release or a lost grab ends the drag and starts a short fade. The
 * paint routine derives its brightness from that drag state, and dialCentre places both the
 * drawing and the hit area, so they stay aligned.
 */
#include "play/view/KnobItem.h"

#include "engine/model/ChangeOnly.h"
#include "play/model/KnobMath.h"
#include "play/model/Motion.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace play {

using namespace paint;

namespace {

// The dial's box is 88 pt, which is also the size of the circle that takes the mouse; the arc runs
// inside it at radius 38.
constexpr double dialSize = 88;
constexpr double arcRadius = 38;
constexpr double frameHeight = 132;
constexpr double titleGap = 7;
constexpr double fadeSeconds = 0.3;

// Used both to measure the title in dialCentre and to draw it, so the layout matches the text.
QFont titleFont() {
    QFont font = ui::themeFont({false, false, false, 11, ui::FontWeight::medium});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    return font;
}

// Blends from the resting look (a = 0) to the dragged look (a = 1): mix(4, 7, 0.5) is 5.5.
double mix(double rest, double active, double a) {
    return rest + (active - rest) * a;
}

} // namespace

KnobItem::KnobItem(QQuickItem* parent)
    : ControlItem(parent) {
    setBleed(14);
    // One connection repaints for any property that affects the look, so a new setter only has to
    // announce lookChanged.
    connect(this, &KnobItem::lookChanged, this, [this] { update(); });
}

void KnobItem::setTitle(const QString& title) {
    engine::publishIfChanged(this, title_, title, &KnobItem::lookChanged);
}
void KnobItem::setValue(double value) {
    engine::publishIfChanged(this, value_, value, &KnobItem::lookChanged);
}
void KnobItem::setLower(double lower) {
    engine::publishIfChanged(this, lower_, lower, &KnobItem::lookChanged);
}
void KnobItem::setUpper(double upper) {
    engine::publishIfChanged(this, upper_, upper, &KnobItem::lookChanged);
}
void KnobItem::setDefaultValue(double value) {
    engine::publishIfChanged(this, defaultValue_, value, &KnobItem::lookChanged);
}
void KnobItem::setFormat(int format) {
    engine::publishIfChanged(this, format_, format, &KnobItem::lookChanged);
}

QVariant KnobItem::stepValue() const {
    return step_ ? QVariant(*step_) : QVariant();
}

// Only a number above zero counts as a step. An undefined or null value, text that is no number,
// zero and negatives all clear it, and stepValue then returns an invalid QVariant.
void KnobItem::setStep(const QVariant& step) {
    bool ok = false;
    const double value = step.toDouble(&ok);
    engine::publishIfChanged(
        this, step_,
        step.isValid() && !step.isNull() && ok && value > 0 ? std::optional(value) : std::nullopt,
        &KnobItem::lookChanged);
}

QString KnobItem::valueText() const {
    // The format arrives as a plain integer, so it is limited to 0 to 2 before the cast: a 7 is
    // read as 2.
    return formatKnob(static_cast<KnobFormat>(std::clamp(format_, 0, 2)), value_);
}

QPointF KnobItem::dialCentre() const {
    const QRectF f = face();
    const double titleHeight = QFontMetricsF(titleFont()).height();
    const double stack = dialSize + titleGap + titleHeight;
    // Centres dial and title together in the item, counting at most 132 pt of its height. With a
    // title 13 pt high the stack is 108, so in a tall item the dial starts 12 pt down and its
    // centre lies at 56. In an item too low for the stack it starts at the top and runs over
    // below.
    const double top = f.top() + std::max((std::min(f.height(), frameHeight) - stack) / 2, 0.0);
    return {f.center().x(), top + dialSize / 2};
}

bool KnobItem::hits(const QPointF& point) const {
    const QPointF c = dialCentre();
    return onShape(ui::HitForm::Circle,
                   QRectF(c.x() - dialSize / 2, c.y() - dialSize / 2, dialSize, dialSize), point);
}

// How strongly the knob shows its active look: full while dragged, none before the first drag, and
// easing back after a release.
double KnobItem::activity(double t) const {
    if (dragStart_) {
        return 1;
    }
    if (!endedAt_) {
        return 0;
    }
    return 1 - motion::easeOut(t - *endedAt_, fadeSeconds);
}

// True only while the fade after a release runs: released at 10.0, it holds at 10.2 and has ended
// by 10.4. A held drag does not count, because activity is then constant.
bool KnobItem::responding(double t) const {
    return !dragStart_ && endedAt_ && t - *endedAt_ < fadeSeconds;
}

void KnobItem::dragChanged(double dy, bool fine) {
    if (!dragStart_) {
        // The value at the press is kept for the whole drag. Clearing the end time makes a drag
        // begun during a fade show at full strength at once.
        dragStart_ = value_;
        endedAt_.reset();
        emit activeChanged();
        refresh();
    }
    // dy is the whole distance since the press, not since the last move. Each request is worked
    // out anew from the start value, so rounding to steps or a value the owner refused does not
    // add up along the way.
    const double next = knobDragValue(*dragStart_, dy, fine, lower_, upper_, step_);
    if (next != value_) {
        emit valueRequested(next);
    }
}

void KnobItem::dragEnded() {
    // A release and a lost grab can both arrive for one gesture, and a double click releases
    // without a drag. Without this check the later call would restart the fade and signal again.
    if (!dragStart_) {
        return;
    }
    dragStart_.reset();
    endedAt_ = now();
    emit activeChanged();
    refresh();
}

void KnobItem::resetToDefault() {
    // A request like those of a drag: the owner decides, and the dial moves when the value comes
    // back.
    emit valueRequested(defaultValue_);
}

void KnobItem::mousePressEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        // Lets a press outside the dial, on the title for instance, go on to whatever lies
        // beneath.
        event->ignore();
        return;
    }
    event->accept();
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        // The second press of a double click only resets (the double-click
        // event follows); it starts no drag, so the hand's small movement
        // until the release changes nothing.
        return;
    }
    pressY_ = event->position().y();
    // A drag of zero distance makes the knob active on the press itself, before the mouse moves.
    dragChanged(0, event->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

void KnobItem::mouseMoveEvent(QMouseEvent* event) {
    // Empty after the second press of a double click, so those moves are dropped.
    if (!pressY_) {
        return;
    }
    dragChanged(event->position().y() - *pressY_,
                event->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

void KnobItem::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    pressY_.reset();
    dragEnded();
}

void KnobItem::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    resetToDefault();
}

// Another item can take the mouse over in mid-drag, and then no release comes. Ending the drag
// here keeps the knob from staying active.
void KnobItem::mouseUngrabEvent() {
    pressY_.reset();
    dragEnded();
}

void KnobItem::paint(QPainter* painter) {
    const double t = now();
    const double a = activity(t);
    painter->setRenderHint(QPainter::Antialiasing, true);

    const double p = knobPosition(value_, lower_, upper_);
    const QColor c = rgb(knobColor(p));
    const QPointF centre = dialCentre();
    const QRectF track(centre.x() - arcRadius, centre.y() - arcRadius, 2 * arcRadius,
                       2 * arcRadius);

    // 1. The track: 270° from lower left over the top.
    QPainterPath trackPath;
    // Qt measures from three o'clock, anticlockwise, so -135 is lower left, and the negative sweep
    // runs clockwise over the top to lower right.
    trackPath.arcMoveTo(track, -135);
    trackPath.arcTo(track, -135, -knobSweepDegrees);
    QPen trackPen(ui::whiteOpacity(0.09), 4);
    trackPen.setCapStyle(Qt::RoundCap);
    painter->setPen(trackPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(trackPath);

    // 2. The value arc, cyan to violet along the sweep, with its glow; a dot
    // at the bottom of the range.
    QPainterPath valuePath;
    valuePath.arcMoveTo(track, -135);
    // The smallest share leaves 0.002 × 270 = 0.54 degrees, which the round caps turn into the
    // dot.
    valuePath.arcTo(track, -135, -std::max(p, 0.002) * knobSweepDegrees);
    arcGlow(painter, centre, arcRadius, -135, -std::max(p, 0.002) * knobSweepDegrees, 4,
            withAlpha(c, mix(0.55, 0.9, a)), mix(4, 7, a));
    // The gradient turns anticlockwise from six o'clock, so its seam lies in
    // the gap under the dial and not under the round cap at the arc's start:
    // cyan at the start (lower left), violet at the end of the sweep (lower
    // right).
    const double gapHalf = (360 - knobSweepDegrees) / 2 / 360;
    // With a sweep of 270 degrees gapHalf is 0.125. Counted from six o'clock, 0 to 0.125 covers
    // the right half of the gap in solid violet and 0.875 to 1 the left half in solid cyan, which
    // leaves the blend to the arc.
    QConicalGradient sweep(centre, -90);
    sweep.setColorAt(0, ui::color24(ui::rgb::violet));
    sweep.setColorAt(gapHalf, ui::color24(ui::rgb::violet));
    sweep.setColorAt(1 - gapHalf, ui::color24(ui::rgb::cyan));
    sweep.setColorAt(1, ui::color24(ui::rgb::cyan));
    QPen valuePen(QBrush(sweep), 4);
    valuePen.setCapStyle(Qt::RoundCap);
    painter->setPen(valuePen);
    painter->drawPath(valuePath);

    // 3. The pointer's halo and 4. the pointer.
    const double theta = qDegreesToRadians(knobAngle(p));
    // With y pointing down the angle runs clockwise from three o'clock, so the arc's start at
    // lower left is 135 degrees here, not -135.
    const QPointF tip = centre + QPointF(std::cos(theta), std::sin(theta)) * arcRadius;
    QRadialGradient halo(tip, 13);
    halo.setColorAt(0, withAlpha(c, mix(0.75, 0.95, a)));
    halo.setColorAt(0.5, withAlpha(c, 0.25));
    halo.setColorAt(1, withAlpha(c, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(halo);
    painter->drawEllipse(tip, 13, 13);
    QRadialGradient pointerGlow(tip, 2.25 + 3);
    // There is no stop at 0, so the first colour fills the middle out to half of 5.25, or 2.6 pt.
    // That is just past the white pointer's 2.25 pt, so the fade begins at its rim.
    pointerGlow.setColorAt(0.5, withAlpha(c, 0.9));
    pointerGlow.setColorAt(1, withAlpha(c, 0));
    painter->setBrush(pointerGlow);
    painter->drawEllipse(tip, 5.25, 5.25);
    painter->setBrush(Qt::white);
    painter->drawEllipse(tip, 2.25, 2.25);

    // 5. The cap with the value.
    const QRectF cap(centre.x() - 29, centre.y() - 29, 58, 58);
    // Painted after the halo, which reaches in to 38 - 13 = 25 pt from the centre and so runs
    // under the cap's edge at 29.
    glass(painter, cap, 29, c, mix(0.12, 0.35, a), 0.66);
    QRadialGradient capFill(QPointF(cap.left() + 29, cap.top() + 0.9 * 58), 34);
    // Colour rises from near the bottom of the cap and grows with the value, from an alpha of 0.16
    // at the low end to 0.28 at the top. Full strength holds for the first point of the 34 pt
    // radius.
    capFill.setColorAt(1.0 / 34, withAlpha(c, 0.16 + 0.12 * p));
    capFill.setColorAt(1, withAlpha(c, 0));
    painter->setBrush(capFill);
    painter->drawEllipse(cap);
    const QString text = valueText();
    // The text has 58 - 12 = 46 pt of room, and it must be drawn with the font that the fit
    // returns.
    const FittedLine& valueLine =
        valueLine_.fit(ui::themeFont({true, true, false, 12.5, ui::FontWeight::light}), text,
                       cap.width() - 12, 0.7);
    painter->setFont(valueLine.font());
    painter->setPen(ui::whiteOpacity(mix(0.9, 1.0, a)));
    painter->drawText(cap, Qt::AlignCenter, text);

    // The title under the dial.
    const QFont font = titleFont();
    painter->setFont(font);
    painter->setPen(withAlpha(c, mix(0.85, 1.0, a)));
    const QFontMetricsF metrics(font);
    // The same offsets as the stack in dialCentre; a change to one needs the other.
    const QRectF titleBox(face().left(), centre.y() + dialSize / 2 + titleGap, face().width(),
                          metrics.height());
    // Capitals are applied only in drawing; the title property keeps its own spelling.
    painter->drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, title_.toUpper());
}

} // namespace play
