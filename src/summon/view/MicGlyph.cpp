/*
 * Strokes two symbols laid out on a grid 24 units wide. Each function saves the painter, moves its
 * origin to the box's top left, scales by the box's width alone and restores at the end, so the
 * caller's pen and transform survive.
 */
#include "summon/view/MicGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace summon {

void paintMicGlyph(QPainter* painter, const QRectF& box, bool slashed, const QColor& color,
                   double weight) {
    const double u = box.width() / 24.0;
    painter->save();
    painter->translate(box.topLeft());
    painter->scale(u, u);
    // The pen is scaled with the grid: weight 0.75 in a box 26 wide gives 1.6 × 0.75 × 26 / 24 =
    // 1.3.
    QPen pen(color, 1.6 * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The capsule, the cradle, the stem and the foot.
    painter->drawRoundedRect(QRectF(8.5, 2.5, 7, 12.5), 3.5, 3.5);
    QPainterPath cradle;
    cradle.moveTo(5, 11);
    cradle.cubicTo(5, 15.5, 8.2, 18.2, 12, 18.2);
    cradle.cubicTo(15.8, 18.2, 19, 15.5, 19, 11);
    painter->drawPath(cradle);
    painter->drawLine(QPointF(12, 18.2), QPointF(12, 21.5));
    painter->drawLine(QPointF(8.5, 21.5), QPointF(15.5, 21.5));
    if (slashed) {
        painter->drawLine(QPointF(3.5, 3), QPointF(20.5, 21));
    }
    painter->restore();
}

void paintWaveGlyph(QPainter* painter, const QRectF& box, const QColor& color, double phase) {
    static constexpr double heights[5] = {0.35, 0.7, 1.0, 0.6, 0.3};
    const double u = box.width() / 24.0;
    painter->save();
    painter->translate(box.topLeft());
    painter->scale(u, u);
    for (int i = 0; i < 5; ++i) {
        QColor c = color;
        // A negative phase, the default, leaves all five bars at the full colour.
        if (phase >= 0) {
            const double lit = std::fmod(phase, 1.0) * 5;
            // Bars less than one step from the moving point are lit, so two can be lit at once:
            // phase 0.5 puts the point at 2.5 and lights bars 2 and 3.
            const double d = std::fabs(lit - i);
            c.setAlphaF(color.alphaF() * static_cast<float>(d < 1 ? 1.0 : 0.35));
        }
        QPen pen(c, 2.2, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        const double h = 18 * heights[i];
        const double x = 4 + i * 4;
        painter->drawLine(QPointF(x, 12 - h / 2), QPointF(x, 12 + h / 2));
    }
    painter->restore();
}

} // namespace summon
