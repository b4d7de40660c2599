/*
 * Paints the circle of keys and turns presses and drags on it into key changes on the draft. The
 * mouse handlers write only to the draft; intentChanged reads the key back, sets position_ and
 * starts the spring whose ticks move sweep_ and ask for a repaint. paint then lays down the kept
 * face, the kept wedge glow, the wedge, the sweep, the labels and the hub, in that order, and
 * records the key it showed so that intentChanged can tell when a repaint is due. Kept pictures
 * depend on size and pixel ratio, so a change of either has to drop them. Font sizes and ring
 * radii appear both in paint and in labelsFit and must stay in step.
 */
#include "summon/view/FifthsDial.h"

#include "summon/model/CardHelpers.h"
#include "summon/model/MoodKeyRules.h"
#include "summon/model/SummonDraft.h"
#include "summon/view/CardPaint.h"
#include "ui/Colors.h"
#include "ui/GlowMask.h"
#include "ui/HitShape.h"
#include "ui/TextFit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace summon {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;
// The blur of the lit wedge's glow, the widest the dial casts.
constexpr double wedgeGlowBlur = 10;

// The sweep follows the key with a spring: its period undamped (seconds),
// its damping fraction (it overshoots by about 0.6 %), and how long it runs
// before it rests at its end (a thousandth of its travel left).
constexpr double sweepResponse = 0.35;
// Must stay below 1: SweepSpring::at divides by a frequency that holds sqrt(1 - damping²), which
// is zero at 1 and not a number above it.
constexpr double sweepDamping = 0.85;
// Not derived from the two values above. A slower or looser spring needs a longer run, or the
// sweep visibly jumps when the animation finishes and sets it to its end.
constexpr double sweepSettleSeconds = 0.7;

// A ring sector centred on `centreDeg` (clockwise from twelve o'clock).
QPainterPath wedge(QPointF c, double r, double centreDeg, double widthDeg, double inner,
                   double outer) {
    // The 90 moves zero from twelve o'clock to three o'clock, still clockwise. Position 0 at 30
    // degrees wide starts at 0 - 15 - 90 = -105, which negated is Qt's 105: 15 degrees left of the
    // top.
    const double start = centreDeg - widthDeg / 2 - 90;
    QPainterPath path;
    const QRectF outerBox(c.x() - outer * r, c.y() - outer * r, 2 * outer * r, 2 * outer * r);
    const QRectF innerBox(c.x() - inner * r, c.y() - inner * r, 2 * inner * r, 2 * inner * r);
    // QPainterPath angles run anticlockwise from three o'clock.
    path.arcMoveTo(outerBox, -start);
    path.arcTo(outerBox, -start, -widthDeg);
    // Runs back the other way along the inner edge. arcTo joins the outer arc's end to this arc's
    // start with a straight line, which makes one side of the sector; closing the path makes the
    // other.
    path.arcTo(innerBox, -(start + widthDeg), widthDeg);
    path.closeSubpath();
    return path;
}

// The lit wedge of position `p`: its fill, lighter towards the rim, and its
// outline.
void paintWedge(QPainter& painter, QPointF c, double r, int p) {
    // wedgeGlow measures its picture from the same width and radii, so a change here has to be
    // made there too or the glow is cut off.
    const QPainterPath lit = wedge(c, r, 30.0 * p, 30, 0.56, 1.0);
    QRadialGradient wedgeFill(c, r);
    wedgeFill.setColorAt(0, cardColour(ui::rgb::violet, 0.1));
    // The wedge begins at 0.56 of the radius, so the stops up to 0.55 only fix the colour at its
    // inner edge. The visible blend runs from there through 0.775, halfway to the rim.
    wedgeFill.setColorAt(0.55, cardColour(ui::rgb::violet, 0.1));
    wedgeFill.setColorAt(0.775, cardColour(ui::rgb::cyan, 0.3));
    wedgeFill.setColorAt(1, cardColour(ui::rgb::cyan, 0.62));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wedgeFill);
    painter.drawPath(lit);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(cardColour(ui::rgb::cyan, 0.85), 1));
    painter.drawPath(lit);
}

// Screen angles run clockwise from three o'clock because y grows downwards, so callers subtract 90
// from an angle counted from twelve.
QPointF onCircle(QPointF c, double r, double screenDeg) {
    return {c.x() + r * std::cos(screenDeg * degrees), c.y() + r * std::sin(screenDeg * degrees)};
}

} // namespace

FifthsDial::FifthsDial(QQuickItem* parent)
    : DraftItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    // The lit wedge reaches the dial's edge; its glow goes past it.
    setOverhang(wedgeGlowRoom());
    // The animation only counts the seconds of the spring's motion.
    sweepMotion_.setStartValue(0.0);
    // The end value in seconds equals the duration, 0.7 against 700 ms, and the default easing is
    // linear, so the animated value is the time since the start. Another easing curve would
    // distort the spring.
    sweepMotion_.setEndValue(sweepSettleSeconds);
    sweepMotion_.setDuration(static_cast<int>(sweepSettleSeconds * 1000));
    connect(&sweepMotion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setSweep(sweepSpring_.target + sweepSpring_.at(v.toDouble()).first);
    });
    // Sets the exact end, since the spring only comes near it. Stopping the animation midway does
    // not emit finished, so intentChanged can restart it without a jump to the old end.
    connect(&sweepMotion_, &QVariantAnimation::finished, this,
            [this] { setSweep(sweepSpring_.target); });
}

std::pair<double, double> FifthsDial::SweepSpring::at(double t) const {
    const double omega = 2 * std::numbers::pi / sweepResponse;
    const double zeta = sweepDamping;
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double a = from - target;
    // Chosen so that the speed at t = 0 is exactly `velocity`: the decay term contributes -zeta *
    // omega * a and this one has to make up the rest.
    const double b = (velocity + zeta * omega * a) / wd;
    const double e = std::exp(-zeta * omega * t);
    const double x = e * (a * std::cos(wd * t) + b * std::sin(wd * t));
    // The derivative of x: the first term comes from the decay, the second from the oscillation.
    // It has to change along with x, or a retargeted sweep would set off at the wrong speed.
    const double v = -zeta * omega * x + e * wd * (-a * std::sin(wd * t) + b * std::cos(wd * t));
    return {x, v};
}

void FifthsDial::setSweep(double sweep) {
    if (sweep != sweep_) {
        sweep_ = sweep;
        emit sweepChanged();
        update();
    }
}

double FifthsDial::radius() const {
    // In a rectangle that is not square the dial is the largest circle that fits, centred.
    return std::min(width(), height()) / 2;
}

QPointF FifthsDial::centre() const {
    return {width() / 2, height() / 2};
}

void FifthsDial::intentChanged() {
    if (!draft()) {
        return;
    }
    const engine::Intent& intent = draft()->intent();
    const int position = fifthsIndex(static_cast<int>(pitchClassOf(intent.tonic)), intent.minor);
    if (position != position_) {
        position_ = position;
        emit positionChanged();
        // Half a position past the centre is the wedge's clockwise edge. Going from position 11 to
        // 0 moves the end from 11.5 to 0.5, so the sweep runs back round the whole dial and does
        // not cross twelve o'clock.
        const double target = position + 0.5;
        if (window() && isVisible()) {
            // A spring that is still moving goes on from where it is, at the
            // speed it has, toward the new end.
            double from = sweep_;
            double velocity = 0;
            if (sweepMotion_.state() == QAbstractAnimation::Running) {
                // Has to be read before the spring is overwritten below, because the animation's
                // time only has meaning together with the spring it was started for.
                const auto [x, v] = sweepSpring_.at(sweepMotion_.currentValue().toDouble());
                from = sweepSpring_.target + x;
                velocity = v;
            }
            // start() does nothing on a running animation, so without the stop the new spring
            // would be read at the old one's elapsed time. The spring is replaced before start()
            // because the ticks read it.
            sweepMotion_.stop();
            sweepSpring_ = {from, velocity, target};
            sweepMotion_.start();
        } else {
            // With nobody to see it, the sweep goes straight to its end. The spring is set at rest
            // there too, so it agrees with sweep_.
            sweepMotion_.stop();
            sweepSpring_ = {target, 0, target};
            setSweep(target);
        }
    }
    // A major key and its relative minor share a position, so going between them moves neither the
    // wedge nor the sweep, yet the labels and the hub change. The shown values are written by
    // paint, so the comparison is with what is on screen.
    if (intent.tonic != shownTonic_ || intent.minor != shownMinor_) {
        update();
    }
}

void FifthsDial::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    DraftItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the pictures. The wedge glows are looked up by position alone and would
    // otherwise be drawn at the old size.
    if (newGeometry.size() != oldGeometry.size()) {
        face_ = QImage();
        wedgeGlows_.clear();
        update();
    }
}

const QImage& FifthsDial::face(double dpr) {
    const QSize pixels = (size() * dpr).toSize();
    if (face_.size() == pixels && face_.devicePixelRatio() == dpr) {
        return face_;
    }
    face_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter below work in the item's points while the image holds device pixels. It has
    // to be set before the painter opens on the image.
    face_.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, and the corners outside the disc are never painted.
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const double r = radius();
    // 1. The disc.
    QRadialGradient disc(c, r);
    disc.setColorAt(0, cardColour(0x1B2058));
    disc.setColorAt(0.5, cardColour(0x1B2058));
    disc.setColorAt(1, cardColour(0x0C0E2E));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    // 2. The rim.
    QLinearGradient rim(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    rim.setColorAt(0, ui::whiteOpacity(0.26));
    rim.setColorAt(1, ui::whiteOpacity(0.04));
    p.setPen(QPen(QBrush(rim), 1));
    p.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off the radius, so the rim's outer edge falls on the dial's
    // edge.
    p.drawEllipse(c, r - 0.5, r - 0.5);
    // 5. The separators between positions.
    p.setPen(QPen(ui::whiteOpacity(0.07), 1));
    for (int i = 0; i < 12; ++i) {
        const double a = 30.0 * i + 15 - 90;
        p.drawLine(onCircle(c, 0.57 * r, a), onCircle(c, 0.99 * r, a));
    }
    return face_;
}

double FifthsDial::wedgeGlowRoom() {
    // Sets both the item's overhang and the margin of the glow pictures, so a picture's margin
    // fits the room the item has for painting.
    return ui::GlowPictures::reach(wedgeGlowBlur);
}

// Returns a reference into the hash, good only until the next insert or clear. paint draws from it
// before it could ask for another.
const FifthsDial::WedgeGlow& FifthsDial::wedgeGlow(int position, double dpr) {
    if (wedgeGlowScale_ != dpr) {
        wedgeGlows_.clear();
        wedgeGlowScale_ = dpr;
    }
    const auto kept = wedgeGlows_.constFind(position);
    if (kept != wedgeGlows_.constEnd()) {
        return *kept;
    }
    // The wedge as drawn (its fill and outline, with their opacities) is
    // what casts the glow: blurred once per position and size, in a picture
    // with the glow's room round the wedge.
    const double room = wedgeGlowRoom();
    const QRectF bounds = wedge(centre(), radius(), 30.0 * position, 30, 0.56, 1.0)
                              .boundingRect()
                              .adjusted(-room, -room, room, room);
    const QSize pixels(static_cast<int>(std::ceil(bounds.width() * dpr)),
                       static_cast<int>(std::ceil(bounds.height() * dpr)));
    // At least one pixel each way, so that the image is never null and the painter can open on it.
    QImage drawn(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        // Brings the margin's top left corner to the picture's origin. The same corner is returned
        // as `origin`, which puts the glow back in place when it is drawn.
        p.translate(-bounds.topLeft());
        paintWedge(p, centre(), radius(), position);
    }
    // Only opacity survives, so the wedge's own colours do not matter here: the rim at 0.62 casts
    // more light than the inner edge at 0.1.
    QImage coverage = drawn.convertToFormat(QImage::Format_Alpha8);
    // The blur works in the picture's pixels, hence the scale: 10 / 2 * 2 gives 10 at a pixel
    // ratio of 2.
    ui::blurCoverage(coverage, wedgeGlowBlur / 2 * dpr);
    QImage glow = ui::tintCoverage(coverage, cardColour(ui::rgb::cyan));
    glow.setDevicePixelRatio(dpr);
    return *wedgeGlows_.insert(position, WedgeGlow{glow, bounds.topLeft()});
}

void FifthsDial::paint(QPainter* painter) {
    const double r = radius();
    if (r <= 0) {
        return;
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPointF c = centre();
    const engine::Intent intent = draft() ? draft()->intent() : engine::Intent();
    // Records what this paint shows, for intentChanged to compare with. Without a draft that is
    // the key of a default Intent.
    shownTonic_ = intent.tonic;
    shownMinor_ = intent.minor;
    const int p = position_;

    // The highlight and the sweep lie between the disc and the separators;
    // the separators are faint enough to draw them over the highlight.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QImage& base = face(dpr);
    // Disc and rim first (the separators in the kept face go over the wedge,
    // which they do not cover visibly).
    painter->drawImage(QPointF(0, 0), base);

    // 3. The highlighted position's wedge, over its glow (which reaches past
    // the dial's square where the wedge meets it).
    const WedgeGlow& glow = wedgeGlow(p, dpr);
    painter->save();
    // Multiplied into the painter's opacity, not set outright, so an opacity already in force
    // still counts. The inner save and restore keep it off the wedge.
    painter->setOpacity(painter->opacity() * 0.75);
    painter->drawImage(glow.origin, glow.picture);
    painter->restore();
    paintWedge(*painter, c, r, p);

    // 4. The sweep from twelve o'clock to the lit position's clockwise edge.
    const double fraction = std::max(sweep_ / 12.0, 0.001);
    const double sweepRadius = 0.55 * r;
    const QRectF sweepBox(c.x() - sweepRadius, c.y() - sweepRadius, 2 * sweepRadius,
                          2 * sweepRadius);
    // The colour runs down the circle, not along the arc: the sweep is faint at the top, brightest
    // at six o'clock and fades again on its way up the left side.
    QLinearGradient sweepColour(QPointF(c.x(), c.y() - sweepRadius),
                                QPointF(c.x(), c.y() + sweepRadius));
    sweepColour.setColorAt(0, cardColour(ui::rgb::cyan, 0.2));
    sweepColour.setColorAt(1, cardColour(0x8FEFFF));
    // drawArc counts in sixteenths of a degree and goes clockwise for negative spans: 105 degrees
    // becomes -1680.
    const int span = -static_cast<int>(std::lround(fraction * 360 * 16));
    {
        // The glow is kept per sixteenth of a position: a still sweep draws
        // a kept picture, a moving one few new ones.
        const int sixteenths = static_cast<int>(std::lround(fraction * 12 * 16));
        QPainterPath arc;
        arc.arcMoveTo(sweepBox, 90);
        arc.arcTo(sweepBox, 90, -sixteenths * 360.0 / (12 * 16));
        QPainterPathStroker line;
        // The same width and caps as the pen that draws the sweep below, so the glow has the
        // line's shape.
        line.setWidth(2.4);
        line.setCapStyle(Qt::RoundCap);
        // The key names both things the shape depends on. Leaving out the radius would bring back
        // a glow of the old size after a resize.
        glows_.path(painter, QStringLiteral("sweep %1 %2").arg(sixteenths).arg(r, 0, 'f', 2),
                    line.createStroke(arc), cardColour(ui::rgb::cyan, 0.85), 6);
    }
    painter->setPen(QPen(QBrush(sweepColour), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(sweepBox, 90 * 16, span);

    // 6. The labels.
    for (int n = 0; n < 12; ++n) {
        const double theta = 30.0 * n - 90;
        // Only one ring's label is lit, by the draft's mode; its neighbour at the same position is
        // just less faint than the others.
        const bool here = n == p;
        const bool outerChosen = here && !intent.minor;
        const bool innerChosen = here && intent.minor;
        const QPointF outerAt = onCircle(c, 0.86 * r, theta);
        const QPointF innerAt = onCircle(c, 0.66 * r, theta);
        if (outerChosen) {
            const QFont font = cardFont(true, false, 17, ui::FontWeight::semibold);
            glows_.text(painter, centredBaseline(fifthsMajorNames().at(n), outerAt, font), font,
                        fifthsMajorNames().at(n), cardColour(ui::rgb::cyan, 0.95), 6);
            paintCentredText(*painter, fifthsMajorNames().at(n), outerAt, font,
                             cardColour(0xB8F4FF));
        } else {
            paintCentredText(*painter, fifthsMajorNames().at(n), outerAt,
                             cardFont(true, false, 13.5, ui::FontWeight::regular),
                             ui::whiteOpacity(here ? 0.85 : 0.62));
        }
        if (innerChosen) {
            const QFont font = cardFont(true, false, 11.5, ui::FontWeight::bold);
            glows_.text(painter, centredBaseline(fifthsMinorNames().at(n), innerAt, font), font,
                        fifthsMinorNames().at(n), cardColour(ui::rgb::cyan, 0.95), 5);
            paintCentredText(*painter, fifthsMinorNames().at(n), innerAt, font,
                             cardColour(0xB8F4FF));
        } else {
            paintCentredText(*painter, fifthsMinorNames().at(n), innerAt,
                             cardFont(true, false, 9, ui::FontWeight::regular),
                             ui::whiteOpacity(here ? 0.7 : 0.36));
        }
    }

    // 7. The hub.
    const double hub = r / 2;
    const QRectF hubBox(c.x() - hub, c.y() - hub, 2 * hub, 2 * hub);
    // Drawn after the sweep, so the hub's shadow falls on it.
    glows_.draw(painter, hubBox, hub, 8, QColor(0, 0, 0, 179), 3);
    QRadialGradient hubFill(QPointF(c.x() - 0.1 * hub, c.y() - 0.3 * hub), hub);
    hubFill.setColorAt(0, cardColour(0x141846));
    hubFill.setColorAt(1, cardColour(0x070922));
    painter->setPen(QPen(ui::whiteOpacity(0.12), 1));
    painter->setBrush(hubFill);
    painter->drawEllipse(c, hub - 0.5, hub - 0.5);

    // 8. The key's name, its mode and its relative key.
    const QFont nameFont = cardFont(true, false, std::max(0.24 * r, 1.0), ui::FontWeight::regular);
    const QFont modeFont =
        cardFont(true, false, std::max(0.12 * r, 1.0), ui::FontWeight::regular, 0.5);
    const QString name = noteName(intent.tonic);
    const QString mode = intent.minor ? QStringLiteral("MINOR") : QStringLiteral("MAJOR");
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF modeMetrics(modeFont);
    // Name and mode are centred as one line, 4 points apart, and share a baseline despite their
    // different sizes.
    const double lineWidth =
        nameMetrics.horizontalAdvance(name) + 4 + modeMetrics.horizontalAdvance(mode);
    const QString relative = relativeKeyText(intent.tonic, intent.minor);
    // The hub is r wide, so this leaves 0.04 r free on either side.
    const double room = 0.92 * r;
    // Shrinks down to 0.7 of its size, measured as the painter sets it, then is cut.
    const QFont relativeFont =
        ui::shrunkFont(cardFont(true, false, std::max(0.068 * r, 7.5), ui::FontWeight::regular),
                       relative, room, 0.7, ui::TextSetting::painter);
    const QFontMetricsF relativeMetrics(relativeFont);
    const double blockHeight = nameMetrics.height() + 2 + relativeMetrics.height();
    const double top = c.y() - blockHeight / 2;
    const double baseline = top + nameMetrics.ascent();
    painter->setPen(ui::whiteOpacity(0.95));
    painter->setFont(nameFont);
    painter->drawText(QPointF(c.x() - lineWidth / 2, baseline), name);
    painter->setFont(modeFont);
    painter->drawText(
        QPointF(c.x() - lineWidth / 2 + nameMetrics.horizontalAdvance(name) + 4, baseline), mode);
    painter->setFont(relativeFont);
    painter->setPen(ui::whiteOpacity(0.5));
    // Cuts only text that is still too wide after shrinking.
    const QString shown = relativeMetrics.elidedText(relative, Qt::ElideRight, std::max(room, 1.0));
    painter->drawText(QPointF(c.x() - relativeMetrics.horizontalAdvance(shown) / 2,
                              top + nameMetrics.height() + 2 + relativeMetrics.ascent()),
                      shown);
    painter->restore();
}

bool FifthsDial::labelsFit() const {
    const double r = radius();
    if (r <= 0) {
        return false;
    }
    const QPointF c = centre();
    // Each ring's labels at their largest (the lit one), against both
    // neighbours at the ordinary size.
    const auto ringFits = [&](const QStringList& names, double ring, const QFont& lit,
                              const QFont& plain) {
        // A label's box is as tall as the font's ascent, leaving out the room for descenders.
        const auto box = [&](int n, const QFont& font) {
            const QFontMetricsF metrics(font);
            const QPointF at = onCircle(c, ring * r, 30.0 * n - 90);
            const double w = metrics.horizontalAdvance(names.at(n));
            const double h = metrics.ascent();
            return QRectF(at.x() - w / 2, at.y() - h / 2, w, h);
        };
        for (int n = 0; n < 12; ++n) {
            const QRectF here = box(n, lit);
            // Adding 11 is one step back without going negative: position 0 is checked against 1
            // and 11.
            if (here.intersects(box((n + 1) % 12, plain)) ||
                here.intersects(box((n + 11) % 12, plain))) {
                return false;
            }
        }
        return true;
    };
    // These radii and fonts repeat those paint uses for lit and plain labels. If they differ, the
    // answer is about a dial that is not drawn.
    if (!ringFits(fifthsMajorNames(), 0.86, cardFont(true, false, 17, ui::FontWeight::semibold),
                  cardFont(true, false, 13.5, ui::FontWeight::regular)) ||
        !ringFits(fifthsMinorNames(), 0.66, cardFont(true, false, 11.5, ui::FontWeight::bold),
                  cardFont(true, false, 9, ui::FontWeight::regular))) {
        return false;
    }
    const QFont relativeFont =
        cardFont(true, false, std::max(0.068 * r, 7.5), ui::FontWeight::regular);
    // Tries all 24 keys, so the answer holds whatever key the draft has.
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (const bool minor : {false, true}) {
            const double w =
                QFontMetricsF(relativeFont).horizontalAdvance(relativeKeyText(tonic, minor));
            // With r = 100 the room is 92: words 130 wide shrink to 91 and fit, words 132 wide
            // shrink to 92.4 and do not.
            if (0.7 * w > 0.92 * r) {
                return false;
            }
        }
    }
    return true;
}

void FifthsDial::setTurning(bool turning) {
    if (turning_ != turning) {
        turning_ = turning;
        emit turningChanged();
    }
}

bool FifthsDial::contains(const QPointF& point) const {
    return ui::hitShapeContains(ui::HitForm::Circle, size(), 0, point);
}

void FifthsDial::mousePressEvent(QMouseEvent* event) {
    // No key is picked yet, as the press may still become a drag; that is settled on move or
    // release. Keeping the grab stops a parent such as a Flickable from taking the drag over.
    pressed_ = true;
    pressAt_ = event->position();
    setKeepMouseGrab(true);
    event->accept();
}

void FifthsDial::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    // Turning latches: once the drag has gone far enough, coming back to where it began does not
    // make it a click again. Only release or a lost grab ends it.
    if (dialTurns(event->position() - pressAt_)) {
        setTurning(true);
    }
    if (turning_ && draft()) {
        draft()->setKeyFromDial(dialPosition(event->position(), centre()), draft()->intent().minor);
    }
    event->accept();
}

void FifthsDial::mouseReleaseEvent(QMouseEvent* event) {
    // A press that turned the dial has already set its key, so only a click picks one here.
    // turning_ is read before it is cleared below.
    if (pressed_ && !turning_ && draft()) {
        const QPointF offset = event->position() - centre();
        const int at = dialPosition(event->position(), centre());
        switch (dialRing(std::hypot(offset.x(), offset.y()), radius())) {
        case DialRing::middle:
            draft()->flipKeyMode();
            break;
        case DialRing::inner:
            draft()->setKeyFromDial(at, true);
            break;
        case DialRing::outer:
            draft()->setKeyFromDial(at, false);
            break;
        case DialRing::outside:
            break;
        }
    }
    pressed_ = false;
    setKeepMouseGrab(false);
    setTurning(false);
    event->accept();
}

// Drops the press without picking a key. A key set by turning stays as it is.
void FifthsDial::mouseUngrabEvent() {
    pressed_ = false;
    setTurning(false);
}

} // namespace summon
