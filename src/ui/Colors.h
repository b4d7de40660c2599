#pragma once

#include <QColor>
#include <QtGlobal>

namespace ui {

// An sRGB colour from a 24-bit 0xRRGGBB value (higher bits ignored) and an
// opacity.
QColor color24(quint32 value, double opacity = 1.0);

// `color` at `opacity` (clamped to 0..1), replacing its alpha.
QColor withAlpha(QColor color, double opacity);

// White at an opacity.
QColor whiteOpacity(double opacity);

// `color` moved towards its own grey (its luma) by `amount` (0 keeps it,
// 1 makes it grey); alpha kept.
QColor desaturated(const QColor& color, double amount);

// The named colours of the theme, as 24-bit values.
namespace rgb {
inline constexpr quint32 ink = 0x07081A;
inline constexpr quint32 mapInk = 0x07081A;
inline constexpr quint32 backdropInk = 0x0B0D24;
inline constexpr quint32 mapPanel = 0x0E1030;
inline constexpr quint32 cardTop = 0x181C40;
inline constexpr quint32 cardBottom = 0x0D0F28;
inline constexpr quint32 glassTop = 0x1A1E44;
inline constexpr quint32 glassBottom = 0x0C0E26;
inline constexpr quint32 cyan = 0x4FE3FF;
inline constexpr quint32 pink = 0xFF5FB2;
inline constexpr quint32 violet = 0x8B6CFF;
inline constexpr quint32 aqua = 0x6FF7D8;
inline constexpr quint32 amber = 0xFFC26B;
inline constexpr quint32 teal = 0x2FD6B0;
inline constexpr quint32 red = 0xE0405A;
inline constexpr quint32 gold = 0xFFB463;
inline constexpr quint32 lavender = 0xC4B6FF;
inline constexpr quint32 orange = 0xFF9A3C;
inline constexpr quint32 rose = 0xFF4F7B;
inline constexpr quint32 purple = 0xA25CFF;
inline constexpr quint32 silver = 0xD9DDE6;
inline constexpr quint32 sky = 0x5CC8FF;
inline constexpr quint32 lime = 0xB6F36A;
inline constexpr quint32 grey = 0x9AA1AE;
} // namespace rgb

// Opacities of the white constants.
namespace whites {
inline constexpr double glassHighlight = 0.12;
inline constexpr double white68 = 0.68;
inline constexpr double white60 = 0.6;
inline constexpr double white07 = 0.07;
inline constexpr double white70 = 0.7;
} // namespace whites

} // namespace ui
