#include "summon/view/CardPaint.h"

#include "ui/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

namespace summon {

QColor cardColour(quint32 rgb, double opacity) {
    return ui::color24(rgb, opacity);
}

QFont cardFont(bool textFace, bool fixedDigits, double size, ui::FontWeight weight,
               double tracking) {
    ui::FontRequest request;
    request.textFace = textFace;
    request.fixedDigits = fixedDigits;
    request.size = size;
    request.weight = weight;
    QFont font = ui::themeFont(request);
    if (tracking != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    }
    return font;
}

void paintGlow(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
    if (radius <= 0 || colour.alphaF() <= 0) {
        return;
    }
    QRadialGradient light(centre, radius);
    light.setColorAt(0, colour);
    QColor half = colour;
    half.setAlphaF(colour.alphaF() * 0.35f);
    light.setColorAt(0.45, half);
    QColor clear = colour;
    clear.setAlphaF(0);
    light.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(centre, radius, radius);
}

void paintCentredText(QPainter& painter, const QString& text, QPointF centre, const QFont& font,
                      const QColor& colour, const QColor& shadow) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const QPointF baseline(centre.x() - width / 2,
                           centre.y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.setFont(font);
    if (shadow.isValid() && shadow.alphaF() > 0) {
        painter.setPen(shadow);
        painter.drawText(baseline + QPointF(0, 0.6), text);
    }
    painter.setPen(colour);
    painter.drawText(baseline, text);
}

} // namespace summon
