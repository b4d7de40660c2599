#pragma once

// Colours as the map's premultiplied ARGB32 images hold them, for the
// strokes and the river that are laid straight into an image's pixels.

#include <QColor>
#include <QtGlobal>
#include <algorithm>

namespace songmap {

// A premultiplied colour in 0-255 per channel, alpha in 0-1.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Premultiplied premultiplied(const QColor& color, double opacity = 1.0) {
    const QRgb rgba = color.rgba();
    const float a = static_cast<float>(qAlpha(rgba)) / 255.0f * static_cast<float>(opacity);
    return {static_cast<float>(qRed(rgba)) * a, static_cast<float>(qGreen(rgba)) * a,
            static_cast<float>(qBlue(rgba)) * a, a};
}

// A premultiplied colour packed as the image holds it.
inline quint32 packed(const Premultiplied& c) {
    const auto alpha = static_cast<quint32>(std::clamp(c.a * 255.0f + 0.5f, 0.0f, 255.0f));
    const auto channel = [alpha](float v) {
        return std::min(static_cast<quint32>(std::clamp(v + 0.5f, 0.0f, 255.0f)), alpha);
    };
    return (alpha << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Every channel of a packed pixel times `a` / 255.
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

} // namespace songmap
