#include "songmap/view/MapPalette.h"

#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

double unitOpacity(double opacity) {
    return std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
}

} // namespace

QColor mapRgbColor(quint32 rgb, double opacity) {
    QColor color(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                 static_cast<int>(rgb & 0xFF));
    color.setAlphaF(static_cast<float>(unitOpacity(opacity)));
    return color;
}

QColor withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(unitOpacity(color.alphaF() * opacity)));
    return result;
}

QColor mapColor(MapColor color, double opacity, const QString& hue) {
    switch (color) {
    case MapColor::white:
        return mapRgbColor(0xFFFFFF, opacity);
    case MapColor::cyan:
        return mapRgbColor(mapRgb::cyan, opacity);
    case MapColor::violet:
        return mapRgbColor(mapRgb::violet, opacity);
    case MapColor::aqua:
        return mapRgbColor(mapRgb::aqua, opacity);
    case MapColor::amber:
        return mapRgbColor(mapRgb::amber, opacity);
    case MapColor::lavender:
        return mapRgbColor(mapRgb::lavender, opacity);
    case MapColor::mapInk:
        return mapRgbColor(mapRgb::mapInk, opacity);
    case MapColor::move:
        break;
    }
    return withOpacity(mapMoveColor(hue), opacity);
}

QColor mapInkColor(const MapInk& ink) {
    return mapColor(ink.color, ink.opacity, ink.hue);
}

QColor keyMoveColor(const QString& family) {
    if (family == QLatin1String("lift") || family == QLatin1String("build") ||
        family == QLatin1String("add")) {
        return mapRgbColor(mapRgb::cyan);
    }
    if (family == QLatin1String("drop") || family == QLatin1String("breakdown") ||
        family == QLatin1String("remove")) {
        return mapRgbColor(mapRgb::violet);
    }
    if (family == QLatin1String("fill")) {
        return mapRgbColor(0xEAF6FF);
    }
    if (family == QLatin1String("swap")) {
        return mapRgbColor(mapRgb::aqua);
    }
    if (family == QLatin1String("stop")) {
        return mapRgbColor(mapRgb::pink);
    }
    return mapRgbColor(0x9AA6C8);
}

QColor mapMoveColor(const QString& family) {
    if (family == QLatin1String("drop") || family == QLatin1String("breakdown") ||
        family == QLatin1String("remove")) {
        return mapRgbColor(mapRgb::lavender);
    }
    if (family == QLatin1String("stop")) {
        return mapRgbColor(0xFF9BCB);
    }
    if (family == QLatin1String("hold")) {
        return mapRgbColor(0xC3CBE6);
    }
    return keyMoveColor(family);
}

} // namespace songmap
