#pragma once

// The theme colours the song map's layers draw with, as one small table, and
// the move colours of the keys and of the map. The map's geometry names its
// colours (MapColor, MapInk); this is where they become sRGB values.

#include "songmap/model/StaticMapGeometry.h"

#include <QColor>
#include <QString>

namespace songmap {

namespace mapRgb {
inline constexpr quint32 cyan = 0x4FE3FF;
inline constexpr quint32 violet = 0x8B6CFF;
inline constexpr quint32 aqua = 0x6FF7D8;
inline constexpr quint32 amber = 0xFFC26B;
inline constexpr quint32 teal = 0x2FD6B0;
inline constexpr quint32 lavender = 0xC4B6FF;
inline constexpr quint32 pink = 0xFF5FB2;
inline constexpr quint32 mapInk = 0x07081A;
inline constexpr quint32 mapPanel = 0x0E1030;
inline constexpr quint32 frontierCream = 0xF4E2C0;
} // namespace mapRgb

// An sRGB colour from 0xRRGGBB and an opacity (clamped into 0...1; a value
// that is not a number counts as 0).
QColor mapRgbColor(quint32 rgb, double opacity = 1.0);

// A theme colour at an opacity; `move` takes the hue's map move colour.
QColor mapColor(MapColor color, double opacity = 1.0, const QString& hue = {});
QColor mapInkColor(const MapInk& ink);

// The colour of a move family on the keys: exact and case-sensitive.
QColor keyMoveColor(const QString& family);
// The song map's variant: softer drops and stops, a neutral hold.
QColor mapMoveColor(const QString& family);

// A colour with its opacity multiplied by `opacity`.
QColor withOpacity(const QColor& color, double opacity);

} // namespace songmap
