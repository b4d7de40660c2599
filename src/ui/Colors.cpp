#include "ui/Colors.h"

namespace ui {

QColor color24(quint32 value, double opacity) {
    QColor c = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    c.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return c;
}

QColor whiteOpacity(double opacity) {
    return color24(0xFFFFFF, opacity);
}

} // namespace ui
