#pragma once

// The two caches of a waveform canvas: outline paths per lane role, rebuilt
// only when some lane's peaks change, and bitmap tiles of those paths, kept
// by size, colour and style until the cache passes 96 tiles.

#include "engine/model/LaneModel.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <optional>

namespace lanes {

// The outline of peakOutline as a path.
QPainterPath peakPath(const QList<double>& peaks, bool loop);

class PeakPathCache {
public:
    // The paths by role for these lanes, rebuilt only when their signatures
    // changed; each rebuild raises the generation.
    const QHash<QString, QPainterPath>& paths(const QList<engine::LaneModel>& lanes);
    int generation() const { return generation_; }
    const QStringList& key() const { return key_; }

private:
    QStringList key_;
    QHash<QString, QPainterPath> paths_;
    int generation_ = 0;
};

class WaveTileCache {
public:
    enum class Style { flat, body, glow };
    static constexpr int maxSide = 8192;
    static constexpr int emptyAbove = 96;

    // A tile of `path` `width` x `height` points at `scale`; none when the
    // size is out of range. A new path generation drops every tile.
    std::optional<QImage> tile(const QString& key, const QPainterPath& path, int generation,
                               const QColor& colour, Style style, double width, double height,
                               double scale);

    int size() const { return static_cast<int>(tiles_.size()); }
    int generation() const { return generation_; }
    int renders() const { return renders_; }

    // The bitmap of one tile, pw x ph pixels, without caching.
    static QImage render(const QPainterPath& path, const QColor& colour, Style style, int pw,
                         int ph, double scale);

private:
    QHash<QString, QImage> tiles_;
    int generation_ = -1;
    int renders_ = 0;
};

} // namespace lanes
