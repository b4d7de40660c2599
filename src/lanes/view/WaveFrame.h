#pragma once

// One frame of the lanes panel's waveform band and of its meter column,
// drawn with a QPainter: what the canvas items paint and what the benchmark
// measures. Drawing a frame only places cached tiles; paths and tiles are
// built on a cache miss.

#include "engine/model/LaneModel.h"
#include "engine/model/LiveClock.h"
#include "engine/model/LiveMix.h"
#include "lanes/model/LanesLayout.h"
#include "lanes/model/LiveRec.h"
#include "lanes/view/WaveCaches.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

namespace lanes {

// One row as the waveform canvas draws it.
struct RowEntry {
    RowKind kind = RowKind::placeholder;
    std::optional<engine::LaneModel> lane;
    QColor color;
    bool audible = true;
    bool inactive = false;
    bool isTarget = false;
    bool operator==(const RowEntry&) const = default;
};

struct WaveFrameInput {
    double width = 0;
    double rowH = 22;
    double gap = 6;
    double scale = 1; // pixels per point
    double t = 0;     // the frame's time, seconds on the client's clock
    QString recState = QStringLiteral("idle");
    const engine::LiveClock* clock = nullptr;
    const engine::LiveMix* mix = nullptr;
    const LiveRec* live = nullptr;
};

class WaveFrame {
public:
    // The rows changed: takes their paths from the path cache.
    void setRows(const QList<RowEntry>& rows);
    const QList<RowEntry>& rows() const { return rows_; }
    // What stays still between frames: the row backgrounds and centre lines.
    void paintBackdrop(QPainter& painter, const WaveFrameInput& in);
    // One frame over the backdrop: the grid, the waveforms, the recording
    // row and the playhead.
    void paint(QPainter& painter, const WaveFrameInput& in);

    const PeakPathCache& pathCache() const { return pathCache_; }
    const WaveTileCache& tileCache() const { return tiles_; }

    // The playhead's x on a canvas `width` wide.
    static double playheadX(double width) { return 0.86 * width; }

private:
    // A lane's loop in this frame: its tiles and where its repeats lie.
    struct LanePlace {
        double layer = 1; // the lane's opacity
        bool lit = true;  // its past glows with its level
        double L = 0;     // the loop's width
        double h = 0;     // the wave's half-height
        double inset = 0; // where the lane's area begins
        double s = 0;     // the first repeat's x
        double top = 0;   // the tiles' top
        QImage past;
        QImage glow;
        QImage future;
    };
    // None when the lane has no path or its tiles cannot be made.
    std::optional<LanePlace> placeLane(const WaveFrameInput& in, const RowEntry& row, double y,
                                       double F);
    void paintPast(QPainter& p, const WaveFrameInput& in, const RowEntry& row,
                   const LanePlace& place, double y, double F);
    void paintFuture(QPainter& p, const WaveFrameInput& in, const LanePlace& place, double y,
                     double F);
    // The glow and body tiles as one image (the past band draws them as one
    // layer), kept until the tiles change.
    const QImage& pastWithGlow(const QImage& past, const QImage& glow);
    void paintRec(QPainter& p, const WaveFrameInput& in, double y, double F);
    // The take being recorded, its outline scaled by (xScale, yScale) from
    // (0, 0) and that outline in pink blurred by 3 (placed at `at`), made
    // again only when the peaks or the scale change.
    struct TakeHalo {
        QList<double> peaks;
        double xScale = 0;
        double yScale = 0;
        double scale = 0;
        QPainterPath outline;
        QImage image;
        QPointF at;
    };
    const TakeHalo& takeHalo(const QList<double>& peaks, double xScale, double yScale,
                             double scale);

    QList<RowEntry> rows_;
    PeakPathCache pathCache_;
    QHash<QString, QPainterPath> paths_;
    WaveTileCache tiles_;
    // The row backgrounds by colour and size.
    const QImage& background(const QColor& top, double width, double height, double scale);

    QHash<qint64, QImage> composed_;
    TakeHalo halo_;
    QHash<QString, QImage> backgrounds_;
};

// Whether any of these lanes' meters still shows a bar or a peak line at `t`.
bool lanesMetersFalling(const QStringList& roles, const engine::LiveMix& mix, double t);

// The post-fader meters of the rows with a lane (an empty role: no meter),
// in the meter slot at `x` of every strip.
void paintLaneMeters(QPainter& painter, const QStringList& roles, const engine::LiveMix& mix,
                     double rowH, double gap, double x, double t);

// The meter gradient from the quiet end (`from`) to full scale (`to`).
void fillMeterGradient(QPainter& painter, const QRectF& rect, QPointF from, QPointF to);

} // namespace lanes
