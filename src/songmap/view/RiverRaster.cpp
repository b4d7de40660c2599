#include "songmap/view/RiverRaster.h"

#include "songmap/model/MapRiver.h"
#include "songmap/view/DirectStroke.h"
#include "songmap/view/MapPalette.h"
#include "songmap/view/PackedPixels.h"
#include "ui/Colors.h"

#include <QHash>
#include <QImage>
#include <QMutex>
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
// How closely the line the bands and the glow are measured from follows the
// curve, points.
constexpr double kSoftTolerance = 0.25;
// Half the core's width, points.
constexpr double kCoreHalf = 1.0;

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
    return std::unique_ptr<RiverRaster>(
        new RiverRaster(*target->image, target->toDevice, nodes, target->clip, first, last));
}

RiverRaster::RiverRaster(QImage& image, const QTransform& toDevice, const QList<QPointF>& nodes,
                         const QRect& clip, const QPointF& first, const QPointF& last)
    : m_image(image)
    , m_scale(toDevice.m11())
    , m_origin(toDevice.dx(), toDevice.dy())
    // The bands and the glow are soft and faint: a line within a few tenths
    // of a point of the curve draws them alike, with far fewer segments, and
    // their distances, measured on a grid twice as coarse, differ from the
    // exact ones by a few hundredths of a pixel where a band's edge lies.
    , m_distance({flattenStepPath(nodes, toDevice, kSoftTolerance * toDevice.m11())},
                 kReach * toDevice.m11(), clip)
    // The core's edges are crisp: it follows the curve closely, and only
    // the pixels it can reach are measured.
    , m_core({flattenStepPath(nodes, toDevice, 0.15)}, kCoreHalf * toDevice.m11() + 0.5, clip)
    , m_first(first)
    , m_last(last) {}

namespace {

// Entries of the tables below, indexed by the squared distance.
constexpr double kTableSize = 4096;

// The river's pictures by squared distance (device pixels) at one scale.
struct RiverTables {
    double perSquared = 0;            // entries per squared pixel
    std::vector<Premultiplied> bands; // the bands laid over each other
    std::vector<float> glow;          // the glow's opacity
    std::vector<quint32> both;        // the glow over the bands, packed
    double corePerSquared = 0;
    std::vector<quint32> core; // white 0.55 over cyan, packed
};

RiverTables makeTables(double s) {
    RiverTables t;
    const double reach = kReach * s;
    t.perSquared = kTableSize / (reach * reach);
    const auto size = static_cast<std::size_t>(kTableSize) + 2;
    t.bands.resize(size);
    t.glow.resize(size);
    t.both.resize(size);
    const Premultiplied glowColor = premultiplied(ink::cyan(1));
    std::array<Premultiplied, riverBands.size()> bandColors;
    for (std::size_t b = 0; b < riverBands.size(); ++b) {
        const RiverBand& band = riverBands[b];
        bandColors[b] =
            premultiplied(band.violet ? ink::violet(band.opacity) : ink::cyan(band.opacity));
    }
    for (std::size_t i = 0; i < size; ++i) {
        const double d = std::sqrt((static_cast<double>(i) + 0.5) / t.perSquared); // pixels
        Premultiplied sum;
        for (std::size_t b = 0; b < riverBands.size(); ++b) {
            const double cover = std::clamp(riverBands[b].width / 2 * s + 0.5 - d, 0.0, 1.0);
            const Premultiplied& c = bandColors[b];
            const auto k = static_cast<float>(cover);
            const float keep = 1.0f - c.a * k;
            sum = {c.r * k + sum.r * keep, c.g * k + sum.g * keep, c.b * k + sum.b * keep,
                   c.a * k + sum.a * keep};
        }
        t.bands[i] = sum;
        const auto g = static_cast<float>(glowAt(d / s));
        t.glow[i] = g;
        const float keep = 1.0f - g;
        t.both[i] = packed({glowColor.r * g + sum.r * keep, glowColor.g * g + sum.g * keep,
                            glowColor.b * g + sum.b * keep, g + sum.a * keep});
    }

    const double coreHalf = kCoreHalf * s; // 2 pt wide
    const double lineHalf = 0.35 * s;      // 0.7 pt wide
    const double limit = coreHalf + 0.5;
    constexpr int kCoreEntries = 1024;
    t.corePerSquared = kCoreEntries / (limit * limit);
    const Premultiplied cyan = premultiplied(ink::cyan(1));
    const Premultiplied white = premultiplied(ink::white(0.55));
    t.core.resize(kCoreEntries + 2);
    for (std::size_t i = 0; i < t.core.size(); ++i) {
        const double d = std::sqrt((static_cast<double>(i) + 0.5) / t.corePerSquared);
        const auto core = static_cast<float>(std::clamp(coreHalf + 0.5 - d, 0.0, 1.0));
        const auto line = static_cast<float>(std::clamp(lineHalf + 0.5 - d, 0.0, 1.0));
        const Premultiplied c{cyan.r * core, cyan.g * core, cyan.b * core, cyan.a * core};
        const Premultiplied w{white.r * line, white.g * line, white.b * line, white.a * line};
        const float keep = 1.0f - w.a;
        t.core[i] =
            packed({w.r + c.r * keep, w.g + c.g * keep, w.b + c.b * keep, w.a + c.a * keep});
    }
    return t;
}

// The tables for device scale `s`, made once per scale (a map is painted at
// one or two scales) and shared by the threads painting slices.
std::shared_ptr<const RiverTables> tablesFor(double s) {
    static QMutex mutex;
    static QHash<double, std::shared_ptr<const RiverTables>> made;
    const QMutexLocker lock(&mutex);
    auto it = made.find(s);
    if (it == made.end()) {
        if (made.size() >= 8) {
            made.clear();
        }
        it = made.insert(s, std::make_shared<const RiverTables>(makeTables(s)));
    }
    return *it;
}

} // namespace

void RiverRaster::drawBandsAndGlow() {
    const double s = m_scale;
    const std::shared_ptr<const RiverTables> tables = tablesFor(s);
    const RiverTables& t = *tables;
    const double reach = m_distance.reach();
    const double perSquared = t.perSquared;
    const std::size_t size = t.bands.size();
    const Premultiplied glowColor = premultiplied(ink::cyan(1));
    const auto indexOf = [perSquared, size](double squared) {
        return std::min(static_cast<std::size_t>(squared * perSquared), size - 1);
    };
    const auto reach2 = static_cast<float>(reach * reach);
    const auto perSquaredF = static_cast<float>(perSquared);
    const quint32* both = t.both.data();
    // Within this of the river's ends the glow thins out (map x); between
    // them, device columns plainFrom up to plainTo (exclusive) are plain.
    const double endZone = 3 * kGlowSigma;
    const double plainFromX = m_first.x() + endZone;
    const double plainToX = m_last.x() - endZone;
    // Pixel x is plain when its centre's map x lies strictly between them.
    const auto plainFrom = static_cast<int>(std::floor((plainFromX * s + m_origin.x()) - 0.5)) + 1;
    const auto plainTo = static_cast<int>(std::ceil((plainToX * s + m_origin.x()) - 0.5));
    // How much of the glow the ends leave depends on the column only: worked
    // out once for each column near an end.
    std::vector<float> endFactors(static_cast<std::size_t>(std::max(m_image.width(), 0)), -1.0f);
    const auto endFactorAt = [&](int x, double beforeFirst, double afterLast) {
        if (x < 0 || x >= m_image.width()) {
            return static_cast<float>(glowEndFactor(beforeFirst) * glowEndFactor(afterLast));
        }
        float& f = endFactors[static_cast<std::size_t>(x)];
        if (f < 0) {
            f = static_cast<float>(glowEndFactor(beforeFirst) * glowEndFactor(afterLast));
        }
        return f;
    };
    m_distance.forEachRun([&](int y, int left, int right, const float* squared) {
        auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
        const double mapY = (y + 0.5 - m_origin.y()) / s;
        const int from = std::clamp(plainFrom, left, right);
        const int to = std::clamp(plainTo, from, right);
        overByDistance(pixels + from, squared + (from - left), to - from, both, perSquaredF,
                       reach2);
        const auto nearEnd = [&](int x) {
            const float d2 = squared[x - left];
            if (d2 >= reach2) {
                return;
            }
            const double mapX = (x + 0.5 - m_origin.x()) / s;
            const std::size_t k = indexOf(d2);
            float g = t.glow[k];
            const double beforeFirst = m_first.x() - mapX;
            const double afterLast = mapX - m_last.x();
            if (beforeFirst > 0) {
                const double across = (mapY - m_first.y()) * s;
                g = t.glow[indexOf(across * across)];
            } else if (afterLast > 0) {
                const double across = (mapY - m_last.y()) * s;
                g = t.glow[indexOf(across * across)];
            }
            g *= endFactorAt(x, beforeFirst, afterLast);
            const Premultiplied& b = t.bands[k];
            const float keep = 1.0f - g;
            over(pixels[x], glowColor.r * g + b.r * keep, glowColor.g * g + b.g * keep,
                 glowColor.b * g + b.b * keep, g + b.a * keep);
        };
        for (int x = left; x < from; ++x) {
            nearEnd(x);
        }
        for (int x = to; x < right; ++x) {
            nearEnd(x);
        }
    });
}

void RiverRaster::drawCore() {
    const std::shared_ptr<const RiverTables> tables = tablesFor(m_scale);
    const quint32* table = tables->core.data();
    const double limit = m_core.reach();
    const auto limit2 = static_cast<float>(limit * limit);
    const auto perSquaredF = static_cast<float>(tables->corePerSquared);
    m_core.forEachRun([&](int y, int left, int right, const float* squared) {
        auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
        overByDistance(pixels + left, squared, right - left, table, perSquaredF, limit2);
    });
}

} // namespace songmap
