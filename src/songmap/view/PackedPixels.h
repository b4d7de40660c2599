#pragma once

// Colours as the map's premultiplied ARGB32 images hold them, for the
// strokes and the river that are laid straight into an image's pixels.

#include <QColor>
#include <QtGlobal>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Lays table[squared[i] * perSquared] over pixels[i] for `count` pixels;
// a pixel whose squared distance is `limit` or more is left alone. The
// table must hold an entry at limit * perSquared.
inline void overByDistance(quint32* pixels, const float* squared, int count, const quint32* table,
                           float perSquared, float limit) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits; the same
    // arithmetic as byteMul, so the pictures match the one-by-one loop.
    const __m128 vLimit = _mm_set1_ps(limit);
    const __m128 vPer = _mm_set1_ps(perSquared);
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        const __m128 d2 = _mm_loadu_ps(squared + i);
        const __m128 inside = _mm_cmplt_ps(d2, vLimit);
        if (_mm_movemask_ps(inside) == 0) {
            continue;
        }
        alignas(16) int index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index),
                        _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(d2, vLimit), vPer)));
        __m128i src =
            _mm_setr_epi32(static_cast<int>(table[index[0]]), static_cast<int>(table[index[1]]),
                           static_cast<int>(table[index[2]]), static_cast<int>(table[index[3]]));
        // A pixel out of reach gets nothing over it: times 255 it keeps.
        src = _mm_and_si128(src, _mm_castps_si128(inside));
        __m128i keep = _mm_srli_epi32(src, 24);
        keep = _mm_sub_epi16(full, _mm_or_si128(keep, _mm_slli_epi32(keep, 16)));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const auto scale = [&](__m128i channels, __m128i by) {
            const __m128i t = _mm_mullo_epi16(channels, by);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
        };
        const __m128i lo = scale(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(keep, keep));
        const __m128i hi = scale(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(keep, keep));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                         _mm_add_epi32(_mm_packus_epi16(lo, hi), src));
    }
#endif
    for (; i < count; ++i) {
        const float d2 = squared[i];
        if (d2 < limit) {
            const quint32 src = table[static_cast<std::size_t>(d2 * perSquared)];
            pixels[i] = src + byteMul(pixels[i], 255u - (src >> 24));
        }
    }
}

} // namespace songmap
