/*
 * Builds the colours and fonts the painted cards use and draws text centred on a point, finding
 * the baseline from the font's measurements.
 */
#include "summon/view/CardPaint.h"

#include "ui/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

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
    // Without tracking the theme font's own spacing is left as it came.
    if (tracking != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    }
    return font;
}

// Centres the box from ascent to descent, not the visible letters. With ascent 10 and descent 2
// the baseline lies 4 below the centre, and the box reaches 6 above and 6 below.
QPointF centredBaseline(const QString& text, QPointF centre, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {centre.x() - metrics.horizontalAdvance(text) / 2,
            centre.y() + (metrics.ascent() - metrics.descent()) / 2};
}

void paintCentredText(QPainter& painter, const QString& text, QPointF centre, const QFont& font,
                      const QColor& colour, const QColor& shadow) {
    const QPointF baseline = centredBaseline(text, centre, font);
    painter.setFont(font);
    // The default shadow is an invalid colour, which means none. It is drawn first so the text
    // covers it.
    if (shadow.isValid() && shadow.alphaF() > 0) {
        painter.setPen(shadow);
        painter.drawText(baseline + QPointF(0, 0.6), text);
    }
    painter.setPen(colour);
    painter.drawText(baseline, text);
}

} // namespace summon
