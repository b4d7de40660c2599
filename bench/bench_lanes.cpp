// The lanes panel's per-frame drawing: ten lanes with waveforms, their
// meters and the playhead at scale 2 with every tile warm (what the panel
// paints up to 30 times a second over its still backdrop of row backgrounds),
// the backdrop itself (painted when the rows change), and the cold build of
// one tile.

#include "BenchApp.h"
#include "engine/model/LiveClock.h"
#include "engine/model/LiveMix.h"
#include "lanes/model/LiveRec.h"
#include "lanes/view/WaveCaches.h"
#include "lanes/view/WaveFrame.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Four Google Benchmark cases share the sizes below and, apart from the tile case, the fixed song
// that TenLanes builds. The two frame cases hand its rows to a WaveFrame, then paint through an
// input that points at the song's clock, mix and live take, moving the time on by a thirtieth of a
// second per iteration. The backdrop case paints from sizes alone, and the tile case renders
// straight from a peak path. Images, rows and inputs are made before each timed loop, so the loops
// measure clearing and painting, plus the growth of the take while recording.
constexpr double canvasWidth = 700; // points: a 1920-wide window's waveform band
constexpr double rowH = 28;
constexpr double gap = 3;
constexpr double scale = 2;

QList<double> peaksOf(int seed, int count) {
    QList<double> peaks;
    for (int i = 0; i < count; ++i) {
        peaks.append(0.5 + 0.45 * std::sin(i * 0.37 + seed) * std::cos(i * 0.11 * seed));
    }
    return peaks;
}

struct TenLanes {
    QList<lanes::RowEntry> rows;
    QStringList roles;
    engine::LiveClock clock;
    engine::LiveMix mix;
    lanes::LiveRec live;

    TenLanes() {
        const QStringList names = {"drums", "kick",   "snare", "hat",  "perc",
                                   "bass",  "chords", "pads",  "lead", "you"};
        clock.running = true;
        clock.bpm = 120;
        for (int i = 0; i < names.size(); ++i) {
            lanes::RowEntry entry;
            entry.kind =
                names.at(i) == QLatin1String("you") ? lanes::RowKind::take : lanes::RowKind::lane;
            engine::LaneModel lane;
            lane.role = names.at(i);
            lane.name = names.at(i);
            lane.peaks = peaksOf(i + 1, 256);
            // Loop lengths cycle through 4, 2 and 1 bars, so tiles of three different lengths are
            // on screen together: lane 0 gets 4, lane 1 gets 2, lane 2 gets 1, lane 3 gets 4
            // again.
            lane.bars = i % 3 == 0 ? 4 : (i % 3 == 1 ? 2 : 1);
            entry.lane = lane;
            // Hues run from 0 to 0.9 and stop short of 1, which would be the same red as 0.
            entry.color = QColor::fromHsvF(static_cast<float>(i) / 10.f, 0.6f, 1.f);
            rows.append(entry);
            roles.append(lane.role);
            // The clock and the mix are keyed by role, so the roles in the list above must stay
            // distinct.
            clock.lanePhase.insert(lane.role, {0.3, 0, lane.bars});
            mix.meterSet(lane.role, 0.2 + 0.07 * i, 0);
        }
        lanes::RowEntry rec;
        rec.kind = lanes::RowKind::rec;
        rec.color = Qt::gray;
        rows.append(rec);
        // The recording row has no role, but an empty entry keeps roles as long as rows, with
        // equal indexes.
        roles.append(QString());
    }
    // The last row has no gap below it: 11 rows give 11 * 31 - 3 = 338 points.
    double height() const { return static_cast<double>(rows.size()) * (rowH + gap) - gap; }
    // What a frame of these lanes is drawn from, at `scale`.
    lanes::WaveFrameInput input() const {
        // The input keeps plain pointers to this object's members, so the song must outlive it and
        // stay where it is. In return, later changes to the clock, mix or take are seen without
        // building a new input.
        lanes::WaveFrameInput in;
        in.width = canvasWidth;
        in.rowH = rowH;
        in.gap = gap;
        in.scale = scale;
        in.clock = &clock;
        in.mix = &mix;
        in.live = &live;
        return in;
    }
};

void lanes_frame(benchmark::State& state) {
    bench::ensureGuiApplication();
    TenLanes song;
    lanes::WaveFrame frame;
    frame.setRows(song.rows);
    QImage waves(static_cast<int>(canvasWidth * scale), static_cast<int>(song.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    QImage meters(static_cast<int>(162 * scale), static_cast<int>(song.height() * scale),
                  QImage::Format_ARGB32_Premultiplied);
    lanes::WaveFrameInput in = song.input();
    const auto paint = [&](double t) {
        in.t = t;
        // Painting blends over what is there, so without clearing, each frame would pile up on the
        // last.
        waves.fill(Qt::transparent);
        {
            QPainter p(&waves);
            p.scale(scale, scale);
            frame.paint(p, in);
        }
        meters.fill(Qt::transparent);
        QPainter p(&meters);
        p.scale(scale, scale);
        lanes::paintLaneMeters(p, song.roles, song.mix, rowH, gap, 162 - 51, t);
    };
    paint(0.0); // warms the tiles
    const int renders = frame.tileCache().renders();
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30;
        paint(t);
        benchmark::DoNotOptimize(waves.constBits());
    }
    // Renders are counted after the warming paint, so any increase means that a timed frame also
    // built tiles. The result is then reported as an error instead of passing for a warm time.
    if (frame.tileCache().renders() != renders) {
        state.SkipWithError("a warm frame rendered tiles");
    }
}
BENCHMARK(lanes_frame)->Unit(benchmark::kMillisecond);

// The same while a take records: the take grows by a peak every other frame
// (the engine's snapshots come about as often), drawn with its halo.
void lanes_frame_recording(benchmark::State& state) {
    bench::ensureGuiApplication();
    TenLanes song;
    song.live.startedAt = 0;
    song.live.bpm = 120;
    lanes::WaveFrame frame;
    frame.setRows(song.rows);
    QImage waves(static_cast<int>(canvasWidth * scale), static_cast<int>(song.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    lanes::WaveFrameInput in = song.input();
    in.recState = QStringLiteral("recording");
    QList<double> peaks = peaksOf(3, 240); // 16 bars at 15 peaks a bar so far
    // At 120 bpm a bar of four beats lasts 2 s, so 16 bars after a start at 0 is 32 s, in step
    // with the 240 peaks above.
    double t = 32;
    int frames = 0;
    for (auto _ : state) {
        t += 1.0 / 30;
        if (++frames % 2 == 0) {
            peaks.append(0.5 + 0.4 * std::sin(frames * 0.3));
            // The input already points at song.live, so the longer take shows in this frame's
            // paint without touching the input.
            song.live.updatePeaks(peaks, 15, t);
        }
        in.t = t;
        waves.fill(Qt::transparent);
        QPainter p(&waves);
        p.scale(scale, scale);
        frame.paint(p, in);
        benchmark::DoNotOptimize(waves.constBits());
    }
}
BENCHMARK(lanes_frame_recording)->Unit(benchmark::kMillisecond);

void lanes_backdrop(benchmark::State& state) {
    bench::ensureGuiApplication();
    TenLanes song;
    lanes::WaveFrame frame;
    frame.setRows(song.rows);
    QImage image(static_cast<int>(canvasWidth * scale), static_cast<int>(song.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    // Only sizes are set here; no clock, mix, take or time is handed over for the backdrop.
    lanes::WaveFrameInput in;
    in.width = canvasWidth;
    in.rowH = rowH;
    in.gap = gap;
    in.scale = scale;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(scale, scale);
        frame.paintBackdrop(p, in);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(lanes_backdrop)->Unit(benchmark::kMillisecond);

// One cold tile of a 4-bar loop (the whole past band) in each style.
void wave_tile_build(benchmark::State& state) {
    bench::ensureGuiApplication();
    const auto style = static_cast<lanes::WaveTileCache::Style>(state.range(0));
    // The path is made once outside the loop, so only the rendering of the tile is timed.
    const QPainterPath path = lanes::peakPath(peaksOf(3, 256), true);
    const double loopWidth = 0.86 * canvasWidth;
    // Tile sizes are whole device pixels: 0.86 * 700 * 2 = 1204 wide, and 2 * 0.44 * 28 * 2 =
    // 49.28, rounded to 49 high.
    const int pw = static_cast<int>(std::round(loopWidth * scale));
    const int ph = static_cast<int>(std::round(2 * 0.44 * rowH * scale));
    for (auto _ : state) {
        const QImage tile =
            lanes::WaveTileCache::render(path, QColor(255, 95, 178), style, pw, ph, scale);
        benchmark::DoNotOptimize(tile.constBits());
    }
}
BENCHMARK(wave_tile_build)
    ->Arg(static_cast<int>(lanes::WaveTileCache::Style::body))
    ->Arg(static_cast<int>(lanes::WaveTileCache::Style::glow))
    ->Unit(benchmark::kMillisecond);

} // namespace
