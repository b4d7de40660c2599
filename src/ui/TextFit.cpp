/*
 * Measures single lines of text and decides how texts share a row. shrunkFont calls textLineWidth
 * once per size it tries, so both must use the same setting for the fit to hold when drawn.
 * giveWay and wholeLeading work on plain numbers and need no font.
 */
#include "ui/TextFit.h"

#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace ui {

double textLineWidth(const QFont& font, const QString& text, TextSetting setting) {
    if (text.isEmpty()) {
        return 0.0;
    }
    if (setting == TextSetting::painter) {
        return QFontMetricsF(font).horizontalAdvance(text);
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Text items draw with design metrics unless they render natively.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0.0;
    if (line.isValid()) {
        // The width is far beyond real text, so it never limits the line and the natural width is
        // the text's own.
        line.setLineWidth(1e9);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

QFont shrunkFont(const QFont& font, const QString& text, double width, double least,
                 TextSetting setting) {
    const double size = font.pointSizeF();
    // The negated comparisons also catch NaN. A font set in pixels reports a point size of -1 and
    // comes back unchanged.
    if (!(width > 0) || !(size > 0) || textLineWidth(font, text, setting) <= width) {
        return font;
    }
    // The font engines set text at whole pixel sizes: the sizes tried are
    // whole pixels, from just under the font's own down to the least one
    // that keeps `least` of its size.
    const double pixels = size / fontPointSizeForPixels(1.0);
    const double floor = std::clamp(std::isfinite(least) ? least : 1.0, 0.0, 1.0) * pixels;
    QFont fitted = font;
    // A whole size steps down by one and a fraction is dropped: 16 gives 15, 12.4 gives 12.
    const int largest = static_cast<int>(std::ceil(pixels)) - 1;
    // With 16 pixels and a least of 0.75 the loop tries 15 down to 12. The 1e-9 keeps a rounding
    // error just above 12 from raising the limit to 13.
    const int smallest = std::max(1, static_cast<int>(std::ceil(floor - 1e-9)));
    for (int px = largest; px >= smallest; --px) {
        fitted.setPointSizeF(fontPointSizeForPixels(px));
        if (textLineWidth(fitted, text, setting) <= width) {
            return fitted;
        }
    }
    fitted.setPointSizeF(fontPointSizeForPixels(std::max(floor, 1.0)));
    return fitted;
}

QList<double> giveWay(double room, const QList<double>& wants, const QList<double>& leasts) {
    QList<double> widths;
    double total = 0;
    for (const double want : wants) {
        widths.append(std::isfinite(want) ? std::max(want, 0.0) : 0.0);
        total += widths.last();
    }
    double over = total - (std::isfinite(room) ? std::max(room, 0.0) : 0.0);
    // With room 100, wants 80 and 60 and leasts 50 and none, 40 is over: the first gives 30, the
    // second 10, and both end at 50.
    for (qsizetype i = 0; i < widths.size() && over > 0; ++i) {
        const double least = i < leasts.size() && std::isfinite(leasts.at(i))
                                 ? std::clamp(leasts.at(i), 0.0, widths.at(i))
                                 : 0.0;
        const double cut = std::min(over, widths.at(i) - least);
        widths[i] -= cut;
        over -= cut;
    }
    return widths;
}

int wholeLeading(double room, const QList<double>& widths, double spacing) {
    double used = 0;
    int count = 0;
    for (const double width : widths) {
        used += (count > 0 ? spacing : 0) + width;
        // Written as a negation so that a NaN width or room ends the count.
        if (!(used <= room)) {
            break;
        }
        ++count;
    }
    return count;
}

} // namespace ui
