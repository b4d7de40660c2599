// Drawing one 1024-pt slice of the static song map at scale 2: the slice of a
// 64-bar song (2520 x 360 map, a 1000-pt view) holding the head, the fan of
// eight options with one armed, the loop and ghosts.

#include "BenchApp.h"
#include "MapSongs.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapLayout.h"
#include "songmap/model/MapTextMetrics.h"
#include "songmap/view/MapFonts.h"
#include "songmap/view/StaticMapPainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

songmap::StaticMapInputs sliceOf(const engine::SongMapModel& model, double position, int index) {
    const songmap::MapScroll scroll = songmap::mapScrollOffset(position, 1000, model.songBars);
    songmap::StaticMapInputs in;
    in.model = songmap::staticMapModel(model);
    in.layout = songmap::buildMapLayout(model, scroll.fullWidth, 360);
    in.fullWidth = scroll.fullWidth;
    in.x0 = 1024.0 * index;
    in.sliceW = std::min(1024.0, scroll.fullWidth - in.x0);
    in.height = 360;
    return in;
}

void paintSlices(benchmark::State& state, const songmap::StaticMapInputs& in) {
    const songmap::MapFonts& fonts = songmap::MapFonts::bundled();
    for (auto _ : state) {
        // As the map paints its slices: on the application's thread pool
        // (waiting on a future instead could run the job on this thread).
        QImage image;
        QSemaphore done;
        QThreadPool::globalInstance()->start([&] {
            image = songmap::renderStaticMapSlice(in, fonts, 2);
            done.release();
        });
        done.acquire();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The picture for a person to look at, when VELMORIN_MAP_RENDERS names a folder.
    const QString folder = qEnvironmentVariable("VELMORIN_MAP_RENDERS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        songmap::renderStaticMapSlice(in, fonts, 2)
            .save(QDir(folder).filePath(QStringLiteral("slice-x2-%1.png").arg(in.x0)));
    }
    state.counters["labels"] = static_cast<double>(in.layout.labels.size());
    state.counters["fromFiles"] = fonts.fromFiles() ? 1 : 0;
}

// The slice with the head, the fan and the loop.
void map_static_slice_paint(benchmark::State& state) {
    bench::ensureGuiApplication();
    paintSlices(state, sliceOf(mapsongs::song64(), 40, 1));
}
BENCHMARK(map_static_slice_paint)->Unit(benchmark::kMillisecond)->UseRealTime();

// A slice deep inside a 4096-bar song: the cost must not grow with the song.
void map_static_slice_paint_4096(benchmark::State& state) {
    bench::ensureGuiApplication();
    paintSlices(state, sliceOf(mapsongs::huge(), 2048, 80));
}
BENCHMARK(map_static_slice_paint_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
