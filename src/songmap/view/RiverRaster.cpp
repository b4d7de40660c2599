#include "songmap/view/RiverRaster.h"

#include "songmap/model/MapRiver.h"
#include "songmap/view/DirectStroke.h"
#include "songmap/view/MapPalette.h"
#include "ui/Colors.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace songmap {

namespace {

// The glow: the river stroked 8 pt wide in cyan 0.36, blurred by a Gaussian
// of 6 pt.
constexpr double kGlowWidth = 8;
constexpr double kGlowSigma = 6;
constexpr double kGlowOpacity = 0.36;
// Beyond this the bands and the glow leave nothing.
constexpr double kReach = 23;

double normalCdf(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// How much of a blurred stroke lies at `across` points from its middle.
double glowAt(double across) {
    const double half = kGlowWidth / 2;
    return kGlowOpacity *
           (normalCdf((across + half) / kGlowSigma) - normalCdf((across - half) / kGlowSigma));
}

// How much of the glow is left `beyond` points past an end of the river
// (negative inside it): the blurred stroke's round cap counts as the butt
// end pushed out by its area over the width.
double glowEndFactor(double beyond) {
    constexpr double kCapLength = 3.14159265358979 * kGlowWidth / 8;
    return normalCdf((kCapLength - beyond) / kGlowSigma);
}

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiplied(const QColor& color) {
    const QRgb rgba = color.rgba();
    const float a = static_cast<float>(qAlpha(rgba)) / 255.0f;
    return {static_cast<float>(qRed(rgba)) * a, static_cast<float>(qGreen(rgba)) * a,
            static_cast<float>(qBlue(rgba)) * a, a};
}

// `src` (premultiplied, 0...255 colour, 0...1 alpha) over the pixel.
inline void over(quint32& pixel, float r, float g, float b, float a) {
    const float keep = 1.0f - a;
    const auto channel = [](float v) {
        return static_cast<quint32>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    const float pa = static_cast<float>(pixel >> 24);
    const float pr = static_cast<float>((pixel >> 16) & 0xFF);
    const float pg = static_cast<float>((pixel >> 8) & 0xFF);
    const float pb = static_cast<float>(pixel & 0xFF);
    pixel = (channel(a * 255.0f + pa * keep) << 24) | (channel(r + pr * keep) << 16) |
            (channel(g + pg * keep) << 8) | channel(b + pb * keep);
}

QColor riverCyan(double opacity) {
    return mapRgbColor(ui::rgb::cyan, opacity);
}

} // namespace

QPolygonF flattenStepPath(const QList<QPointF>& nodes, const QTransform& toDevice,
                          double tolerance) {
    QPolygonF line;
    if (nodes.isEmpty()) {
        return line;
    }
    line.append(toDevice.map(nodes[0]));
    for (qsizetype i = 1; i < nodes.size(); ++i) {
        const QPointF prev = nodes[i - 1];
        const QPointF next = nodes[i];
        const double half = (next.x() - prev.x()) / 2.0;
        flattenCubic(toDevice.map(prev), toDevice.map(QPointF(prev.x() + half, prev.y())),
                     toDevice.map(QPointF(next.x() - half, next.y())), toDevice.map(next),
                     tolerance, line);
    }
    return line;
}

std::unique_ptr<RiverRaster> RiverRaster::open(QPainter& painter, const QList<QPointF>& nodes,
                                               const QPointF& first, const QPointF& last) {
    const auto target = directTarget(painter);
    if (!target || nodes.size() < 2) {
        return nullptr;
    }
    const QTransform& toDevice = target->toDevice;
    const QRect clip = target->clip;
    QImage* image = target->image;
    const QPolygonF line = flattenStepPath(nodes, toDevice, 0.15);
    return std::unique_ptr<RiverRaster>(
        new RiverRaster(*image, toDevice, line, kReach * toDevice.m11(), clip, first, last));
}

RiverRaster::RiverRaster(QImage& image, const QTransform& toDevice, const QPolygonF& line,
                         double reach, const QRect& clip, const QPointF& first, const QPointF& last)
    : m_image(image)
    , m_scale(toDevice.m11())
    , m_origin(toDevice.dx(), toDevice.dy())
    , m_distance({line}, reach, clip)
    , m_first(first)
    , m_last(last) {}

namespace {

// Entries of the tables below, indexed by the squared distance.
constexpr double kTableSize = 4096;

// A premultiplied colour packed as the image holds it.
quint32 packed(const Premultiplied& c) {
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

// A packed premultiplied colour over the pixel.
inline void overPacked(quint32& pixel, quint32 src) {
    pixel = src + byteMul(pixel, 255u - (src >> 24));
}

} // namespace

void RiverRaster::drawBandsAndGlow() {
    const double s = m_scale;
    const double reach = m_distance.reach();
    const double perSquared = kTableSize / (reach * reach);
    const auto size = static_cast<std::size_t>(kTableSize) + 2;
    // The bands laid over each other (widest first), and the glow, by
    // squared distance; then both together.
    std::vector<Premultiplied> bands(size);
    std::vector<float> glow(size);
    std::vector<quint32> both(size);
    const Premultiplied glowColor = premultiplied(riverCyan(1));
    std::array<Premultiplied, riverBands.size()> bandColors;
    for (std::size_t b = 0; b < riverBands.size(); ++b) {
        const RiverBand& band = riverBands[b];
        bandColors[b] = premultiplied(band.violet ? mapRgbColor(ui::rgb::violet, band.opacity)
                                                  : riverCyan(band.opacity));
    }
    for (std::size_t i = 0; i < size; ++i) {
        const double d = std::sqrt((static_cast<double>(i) + 0.5) / perSquared); // pixels
        Premultiplied sum;
        for (std::size_t b = 0; b < riverBands.size(); ++b) {
            const double cover = std::clamp(riverBands[b].width / 2 * s + 0.5 - d, 0.0, 1.0);
            const Premultiplied& c = bandColors[b];
            const auto k = static_cast<float>(cover);
            const float keep = 1.0f - c.a * k;
            sum = {c.r * k + sum.r * keep, c.g * k + sum.g * keep, c.b * k + sum.b * keep,
                   c.a * k + sum.a * keep};
        }
        bands[i] = sum;
        const auto g = static_cast<float>(glowAt(d / s));
        glow[i] = g;
        const float keep = 1.0f - g;
        both[i] = packed({glowColor.r * g + sum.r * keep, glowColor.g * g + sum.g * keep,
                          glowColor.b * g + sum.b * keep, g + sum.a * keep});
    }
    const auto indexOf = [perSquared, size](double squared) {
        return std::min(static_cast<std::size_t>(squared * perSquared), size - 1);
    };
    const auto reach2 = static_cast<float>(reach * reach);
    const auto perSquaredF = static_cast<float>(perSquared);
    // Within this of the river's ends the glow thins out (map x).
    const double endZone = 3 * kGlowSigma;
    const double plainFrom = m_first.x() + endZone;
    const double plainTo = m_last.x() - endZone;
    for (int y = m_distance.top(); y < m_distance.bottom(); ++y) {
        int left = 0;
        int right = 0;
        const float* squared = m_distance.row(y, &left, &right);
        if (squared == nullptr) {
            continue;
        }
        auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
        const double mapY = (y + 0.5 - m_origin.y()) / s;
        for (int x = left; x < right; ++x) {
            const float d2 = squared[x - left];
            if (d2 >= reach2) {
                continue;
            }
            const double mapX = (x + 0.5 - m_origin.x()) / s;
            if (mapX > plainFrom && mapX < plainTo) {
                overPacked(pixels[x], both[static_cast<std::size_t>(d2 * perSquaredF)]);
                continue;
            }
            const std::size_t k = indexOf(d2);
            float g = glow[k];
            const double beforeFirst = m_first.x() - mapX;
            const double afterLast = mapX - m_last.x();
            if (beforeFirst > 0) {
                const double across = (mapY - m_first.y()) * s;
                g = glow[indexOf(across * across)];
            } else if (afterLast > 0) {
                const double across = (mapY - m_last.y()) * s;
                g = glow[indexOf(across * across)];
            }
            g *= static_cast<float>(glowEndFactor(beforeFirst) * glowEndFactor(afterLast));
            const Premultiplied& b = bands[k];
            const float keep = 1.0f - g;
            over(pixels[x], glowColor.r * g + b.r * keep, glowColor.g * g + b.g * keep,
                 glowColor.b * g + b.b * keep, g + b.a * keep);
        }
    }
}

void RiverRaster::drawCore() {
    const double s = m_scale;
    const double coreHalf = 1.0 * s;  // 2 pt wide
    const double lineHalf = 0.35 * s; // 0.7 pt wide
    const double limit = coreHalf + 0.5;
    // Cyan, and white 0.55 over it, by squared distance.
    constexpr int kEntries = 1024;
    const double perSquared = kEntries / (limit * limit);
    const Premultiplied cyan = premultiplied(riverCyan(1));
    const Premultiplied white = premultiplied(mapRgbColor(0xFFFFFF, 0.55));
    std::vector<quint32> table(kEntries + 1);
    for (int i = 0; i <= kEntries; ++i) {
        const double d = std::sqrt((i + 0.5) / perSquared);
        const auto core = static_cast<float>(std::clamp(coreHalf + 0.5 - d, 0.0, 1.0));
        const auto line = static_cast<float>(std::clamp(lineHalf + 0.5 - d, 0.0, 1.0));
        const Premultiplied c{cyan.r * core, cyan.g * core, cyan.b * core, cyan.a * core};
        const Premultiplied w{white.r * line, white.g * line, white.b * line, white.a * line};
        const float keep = 1.0f - w.a;
        table[static_cast<std::size_t>(i)] =
            packed({w.r + c.r * keep, w.g + c.g * keep, w.b + c.b * keep, w.a + c.a * keep});
    }
    const auto limit2 = static_cast<float>(limit * limit);
    const auto perSquaredF = static_cast<float>(perSquared);
    for (int y = m_distance.top(); y < m_distance.bottom(); ++y) {
        int left = 0;
        int right = 0;
        const float* squared = m_distance.row(y, &left, &right);
        if (squared == nullptr) {
            continue;
        }
        auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
        for (int x = left; x < right; ++x) {
            const float d2 = squared[x - left];
            if (d2 < limit2) {
                overPacked(pixels[x], table[static_cast<std::size_t>(d2 * perSquaredF)]);
            }
        }
    }
}

} // namespace songmap
