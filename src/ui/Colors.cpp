/*
 * Builds and adjusts colours, bounding opacities and mixing amounts to 0..1 before they are used.
 */
#include "ui/Colors.h"

#include <cmath>

namespace ui {

QColor color24(quint32 value, double opacity) {
    QColor c = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    c.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return c;
}

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return color;
}

QColor whiteOpacity(double opacity) {
    return color24(0xFFFFFF, opacity);
}

QColor desaturated(const QColor& color, double amount) {
    // An infinite or NaN amount counts as 0 and leaves the colour as it is.
    const double t = std::isfinite(amount) ? qBound(0.0, amount, 1.0) : 0.0;
    const double grey = 0.299 * color.redF() + 0.587 * color.greenF() + 0.114 * color.blueF();
    // Pure red at amount 0.5 has grey 0.299, so red becomes 0.6495 and green and blue 0.1495.
    const auto mix = [t, grey](float channel) {
        return static_cast<float>(channel + (grey - channel) * t);
    };
    return QColor::fromRgbF(mix(color.redF()), mix(color.greenF()), mix(color.blueF()),
                            color.alphaF());
}

} // namespace ui
