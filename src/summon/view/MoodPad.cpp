/*
 * Shows a two-axis pad with a dot and turns presses and drags into a mood on the draft. The
 * pointer's path is mouse event, dragTo(), moodFromDrag(), then the draft's setMood(); the dot is
 * always placed from the draft, not from the pointer. paint() copies a kept background picture and
 * draws guides, words, glows and dot over it, noting where the dot went. intentChanged() compares
 * against that note to skip needless repaints, and a change of size drops the kept picture.
 */
#include "summon/view/MoodPad.h"

#include "summon/model/MoodKeyRules.h"
#include "summon/model/SummonDraft.h"
#include "summon/view/CardPaint.h"
#include "summon/view/PanelBackground.h"
#include "ui/Colors.h"
#include "ui/HitShape.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// Shared by the clip, the border and the hit test, so the pad answers exactly where its shape is
// drawn.
constexpr double cornerRadius = 10;

QPainterPath padShape(QSizeF size) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius, cornerRadius);
    return path;
}

// A radial light: `stops` from the start radius outwards to clear.
void radialLight(QPainter& painter, const QRectF& rect, QPointF centre, double start, double end,
                 std::initializer_list<QColor> stops) {
    if (end <= 0) {
        return;
    }
    QRadialGradient light(centre, end);
    // The colours share the stretch from `start` to `end` evenly, with clear at the end. For start
    // 4, end 144 and two colours, the stops fall at about 0.028, 0.514 and 1.
    const double from = std::clamp(start / end, 0.0, 1.0);
    const auto count = static_cast<double>(stops.size());
    int i = 0;
    for (const QColor& c : stops) {
        light.setColorAt(from + (1 - from) * i / count, c);
        ++i;
    }
    // Reads the last colour, so `stops` must hold at least one.
    QColor clear = *(stops.end() - 1);
    clear.setAlphaF(0);
    light.setColorAt(1, clear);
    // Holds the first colour flat inside the start radius. With a start of 0 the loop has already
    // set the stop at 0.
    if (from > 0) {
        light.setColorAt(0, *stops.begin());
    }
    painter.fillRect(rect, light);
}

// Pushes each channel away from the pixel's grey by `amount`; above 1 strengthens colour, and pure
// greys stay as they are. For (200, 100, 100) and 1.4 the grey is 121.26, so red becomes 231 and
// the others 91. Values past the byte range are clamped, and alpha is kept.
QImage saturated(const QImage& source, double amount) {
    // Straight, not premultiplied, alpha lets the channels be changed without regard to opacity.
    // scanLine() detaches shared pixels, so `source` is not altered.
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const double grey = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            auto channel = [grey, amount](int c) {
                return std::clamp(static_cast<int>(std::lround(grey + (c - grey) * amount)), 0,
                                  255);
            };
            line[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), qAlpha(p));
        }
    }
    return out;
}

// The app's nebula picture at a pad's size, saturated: made once per size.
QImage nebulaTexture(QSizeF size) {
    const QImage& art = PanelBackground::nebula();
    if (art.isNull() || size.width() < 1 || size.height() < 1) {
        return {};
    }
    const QSize wanted = size.toSize();
    // Scaled to cover the wanted size, then cut from the middle: a 1000 × 500 picture for a 200 ×
    // 150 pad becomes 300 × 150 and loses 50 on the left and right.
    const QImage filled =
        art.scaled(wanted, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect cut((filled.width() - wanted.width()) / 2, (filled.height() - wanted.height()) / 2,
                    wanted.width(), wanted.height());
    return saturated(filled.copy(cut), 1.4);
}

} // namespace

MoodPad::MoodPad(QQuickItem* parent)
    : DraftItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::CrossCursor);
}

// Without a draft this gives the same point shownDot_ starts with, so a pad that never had a draft
// sees no change to repaint.
QPointF MoodPad::dotCentre() const {
    if (!draft()) {
        return {-1, -1};
    }
    const engine::Intent& intent = draft()->intent();
    return moodDotCentre(intent.bright, intent.intense, size());
}

// Changes to the intent that leave the mood alone do not move the dot, and so cost no repaint.
void MoodPad::intentChanged() {
    const QPointF dot = dotCentre();
    if (dot != shownDot_) {
        update();
    }
}

void MoodPad::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    DraftItem::geometryChange(newGeometry, oldGeometry);
    // A mere move of the item keeps the picture, which depends only on size and pixel ratio.
    if (newGeometry.size() != oldGeometry.size()) {
        nebula_ = QImage();
        update();
    }
}

void MoodPad::paintNebula(QPainter& painter, QSizeF size) {
    const QRectF rect(QPointF(0, 0), size);
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The layers below fill plain rectangles; this clip alone gives them round corners.
    painter.setClipPath(padShape(size));

    // 1. Base, dark to violet across.
    QLinearGradient base(rect.topLeft(), rect.topRight());
    base.setColorAt(0, cardColour(0x070A22));
    base.setColorAt(1.0 / 3, cardColour(0x14205A));
    base.setColorAt(2.0 / 3, cardColour(0x3B2F78));
    base.setColorAt(1, cardColour(0x6A4C9C));
    painter.fillRect(rect, base);
    // 2. Light at the top right.
    radialLight(painter, rect, rect.topRight(), 4, 0.72 * w,
                {cardColour(0xE6FBFF, 0.85), cardColour(ui::rgb::cyan, 0.4)});
    // 3. Warmth at the bottom right.
    radialLight(painter, rect, QPointF(0.92 * w, h), 4, 0.5 * w,
                {cardColour(0xE0479A, 0.85), cardColour(0xA02C6C, 0.35)});
    // 4. Cold at the bottom left.
    radialLight(painter, rect, QPointF(0.12 * w, h), 2, 0.42 * w, {cardColour(0x2B3FB8, 0.6)});
    // 5. The nebula's texture, screened in.
    const QImage texture = nebulaTexture(size);
    if (!texture.isNull()) {
        // The inner save and restore confine the screen mode and opacity to the texture. Screening
        // can only lighten, so the shade after it needs the normal mode back in order to darken.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Screen);
        painter.setOpacity(0.55);
        painter.drawImage(rect, texture);
        painter.restore();
    }
    // 6. Shade over the lower half.
    QLinearGradient shade(QPointF(w / 2, h / 2), QPointF(w / 2, h));
    // Above the gradient's start its first, clear stop carries on, so the upper half is untouched.
    shade.setColorAt(0, cardColour(ui::rgb::ink, 0));
    shade.setColorAt(1, cardColour(ui::rgb::ink, 0.3));
    painter.fillRect(rect, shade);
    painter.restore();
}

// Rebuilds the picture when its pixel size or pixel ratio no longer fits, as after a move to
// another screen. A 200 × 120 pad at ratio 1.5 is kept as 300 × 180 pixels. The reference is to
// the member, so it shows whatever the next rebuild puts there.
const QImage& MoodPad::nebula(double dpr) {
    const QSize pixels = (size() * dpr).toSize();
    if (nebula_.size() != pixels || nebula_.devicePixelRatio() != dpr) {
        nebula_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that paintNebula() can work in item units.
        nebula_.setDevicePixelRatio(dpr);
        // A new image holds undefined pixels, and the rounded clip never paints the corners.
        nebula_.fill(Qt::transparent);
        QPainter p(&nebula_);
        paintNebula(p, size());
    }
    return nebula_;
}

void MoodPad::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0), nebula(dpr));

    const QPointF dot = dotCentre();
    // Records the place really painted, the one intentChanged() must compare with.
    shownDot_ = dot;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(padShape(size()));

    // 7–8. The guides through the dot.
    painter->setPen(QPen(ui::whiteOpacity(0.32), 1));
    painter->drawLine(QPointF(dot.x(), 0), QPointF(dot.x(), h));
    painter->setPen(QPen(ui::whiteOpacity(0.12), 1));
    painter->drawLine(QPointF(0, dot.y()), QPointF(w, dot.y()));

    // 9. The axis words.
    static const QFont words = cardFont(false, false, 8.5, ui::FontWeight::semibold, 1);
    const QColor wordColour = ui::whiteOpacity(0.5);
    // The points are the words' centres, so the longer INTENSE sits 30 in from its edge where CALM
    // needs 22.
    const QList<std::pair<QString, QPointF>> axes{
        {QStringLiteral("BRIGHT"), QPointF(w / 2, 10)},
        {QStringLiteral("DARK"), QPointF(w / 2, h - 10)},
        {QStringLiteral("CALM"), QPointF(22, h / 2)},
        {QStringLiteral("INTENSE"), QPointF(w - 30, h / 2)},
    };
    for (const auto& [word, at] : axes) {
        glows_.text(painter, centredBaseline(word, at, words), words, word, QColor(0, 0, 0, 153),
                    2);
        paintCentredText(*painter, word, at, words, wordColour);
    }

    // 10. The pink glow below and right of the dot, turned 28°, screened.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Screen);
    // Moving first and turning second makes the glow turn about its own centre, not the pad's
    // corner.
    painter->translate(dot + QPointF(26, 22));
    painter->rotate(28);
    QRadialGradient pink(QPointF(0, 0), 60);
    pink.setColorAt(0, cardColour(ui::rgb::pink, 0.55));
    pink.setColorAt(1, cardColour(ui::rgb::pink, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(pink);
    painter->drawEllipse(QPointF(0, 0), 60, 35);
    painter->restore();

    // 11. The cyan halo.
    QRadialGradient halo(dot, 30);
    halo.setColorAt(0, cardColour(ui::rgb::cyan, 0.6));
    halo.setColorAt(2.0 / 30, cardColour(ui::rgb::cyan, 0.6));
    halo.setColorAt(1, cardColour(ui::rgb::cyan, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(halo);
    painter->drawEllipse(dot, 30, 30);

    // 12. The dot, larger while held, with its own glow.
    const double radius = (dragging_ ? 19 : 15) / 2.0;
    glows_.draw(painter, QRectF(dot.x() - radius, dot.y() - radius, 2 * radius, 2 * radius), radius,
                8, cardColour(ui::rgb::cyan));
    // The fill reaches cyan at 8 from the centre. At rest the radius is 7.5; while held it is 9.5,
    // and the outer 1.5 becomes a solid cyan rim.
    QRadialGradient fill(dot, 8);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.5, cardColour(0xB8F4FF));
    fill.setColorAt(1, cardColour(ui::rgb::cyan));
    painter->setBrush(fill);
    painter->drawEllipse(dot, radius, radius);
    painter->restore();

    // The border over everything.
    painter->setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen, with the radius reduced to match, so the line lies wholly inside the
    // item. The clip is already gone here.
    painter->setPen(QPen(ui::whiteOpacity(0.14), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), cornerRadius - 0.5,
                             cornerRadius - 0.5);
}

void MoodPad::setDragging(bool dragging) {
    if (dragging_ != dragging) {
        dragging_ = dragging;
        emit draggingChanged();
        update();
    }
}

// Dragging is set before the draft is written, so code that runs on the mood's change already sees
// it as true. A held drag can leave the pad, so `point` may lie outside size().
void MoodPad::dragTo(QPointF point) {
    setDragging(true);
    if (!draft()) {
        return;
    }
    const Mood mood = moodFromDrag(point, size());
    draft()->setMood(mood.bright, mood.intense);
}

bool MoodPad::contains(const QPointF& point) const {
    return ui::hitShapeContains(ui::HitForm::Rounded, size(), cornerRadius, point);
}

void MoodPad::mousePressEvent(QMouseEvent* event) {
    // Stops a parent such as a Flickable from taking over the drag partway.
    setKeepMouseGrab(true);
    dragTo(event->position());
    event->accept();
}

// Hover comes through separate events, so this runs only while the pad holds a press.
void MoodPad::mouseMoveEvent(QMouseEvent* event) {
    dragTo(event->position());
    event->accept();
}

// Writes no mood: the value from the last press or move stands.
void MoodPad::mouseReleaseEvent(QMouseEvent* event) {
    setKeepMouseGrab(false);
    setDragging(false);
    event->accept();
}

// Ends the drag when the grab is lost without a release; otherwise the dot would stay large. After
// a normal release it changes nothing.
void MoodPad::mouseUngrabEvent() {
    setDragging(false);
}

} // namespace summon
