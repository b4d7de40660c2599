#pragma once

// The song map's colours: the map's geometry names them (MapColor, MapInk);
// here they become the theme's sRGB values.

#include "songmap/model/StaticMapGeometry.h"
#include "ui/Colors.h"

#include <QColor>
#include <QString>

namespace songmap {

// The warm cream of the frontier while listening back.
inline constexpr quint32 frontierCream = 0xF4E2C0;

// A theme colour (0xRRGGBB) at an opacity clamped into 0...1; an opacity that
// is not a number counts as 0.
QColor mapRgbColor(quint32 rgb, double opacity = 1.0);

// A theme colour at an opacity; `move` takes the hue's map move colour.
QColor mapColor(MapColor color, double opacity = 1.0, const QString& hue = {});
QColor mapInkColor(const MapInk& ink);

// The colour of a move family on the keys (and the map's nodes and fan).
QColor keyMoveColor(const QString& family);
// The song map's variant for its labels.
QColor mapMoveColor(const QString& family);

// A colour with its opacity multiplied by `opacity`.
QColor withOpacity(const QColor& color, double opacity);

// The shorthands the map's painters draw with: a theme colour at an opacity.
namespace ink {
inline QColor rgb(quint32 value, double opacity = 1.0) {
    return mapRgbColor(value, opacity);
}
inline QColor white(double opacity) {
    return mapRgbColor(0xFFFFFF, opacity);
}
inline QColor cyan(double opacity) {
    return mapRgbColor(ui::rgb::cyan, opacity);
}
inline QColor violet(double opacity) {
    return mapRgbColor(ui::rgb::violet, opacity);
}
inline QColor lavender(double opacity) {
    return mapRgbColor(ui::rgb::lavender, opacity);
}
inline QColor aqua(double opacity) {
    return mapRgbColor(ui::rgb::aqua, opacity);
}
} // namespace ink

} // namespace songmap
