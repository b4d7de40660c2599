/*
 * Resolves the map's colour names to QColor values: fixed theme colours go through mapRgbColor to
 * ui::color24, while `move` is looked up by its hue, and opacities are clamped on the way.
 */
#include "songmap/view/MapPalette.h"

#include "ui/LaneColors.h"

#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

double unitOpacity(double opacity) {
    // std::clamp would hand NaN straight back, because its comparisons with NaN are false, so NaN
    // is tested first.
    return std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
}

} // namespace

QColor mapRgbColor(quint32 rgb, double opacity) {
    return ui::color24(rgb, unitOpacity(opacity));
}

QColor withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    // The clamp comes after the product: alpha 0.5 with a factor of 1.5 gives 0.75, and with a
    // factor of 3 it stops at 1.
    result.setAlphaF(static_cast<float>(unitOpacity(color.alphaF() * opacity)));
    return result;
}

QColor mapColor(MapColor color, double opacity, const QString& hue) {
    switch (color) {
    case MapColor::white:
        return mapRgbColor(0xFFFFFF, opacity);
    case MapColor::cyan:
        return mapRgbColor(ui::rgb::cyan, opacity);
    case MapColor::violet:
        return mapRgbColor(ui::rgb::violet, opacity);
    case MapColor::aqua:
        return mapRgbColor(ui::rgb::aqua, opacity);
    case MapColor::amber:
        return mapRgbColor(ui::rgb::amber, opacity);
    case MapColor::lavender:
        return mapRgbColor(ui::rgb::lavender, opacity);
    case MapColor::mapInk:
        return mapRgbColor(ui::rgb::mapInk, opacity);
    case MapColor::move:
        // Leaves the switch for the shared tail, the one place `hue` is read.
        break;
    }
    return withOpacity(mapMoveColor(hue), opacity);
}

QColor mapInkColor(const MapInk& ink) {
    return mapColor(ink.color, ink.opacity, ink.hue);
}

QColor keyMoveColor(const QString& family) {
    return ui::moveColor(family);
}

QColor mapMoveColor(const QString& family) {
    return ui::mapMoveColor(family);
}

} // namespace songmap
