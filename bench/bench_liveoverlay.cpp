// One frame of the live map overlay: a 64-bar song seen on a 1000-pt map at
// bar 24 (running clock, a loop, ghosts), with a loop draft being dragged,
// a hovered step (its forks, halo, leader line and info pill) and the most
// particles the river allows (at most 400), drawn at scale 1 and 2.

#include "BenchApp.h"
#include "MapSongs.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapHitTest.h"
#include "songmap/model/MapLayout.h"
#include "songmap/view/LiveMapPainter.h"
#include "songmap/view/MapFonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

songmap::LiveMapFrame overlayFrame(double viewWidth) {
    songmap::LiveMapFrame f;
    f.model = mapsongs::song64();
    f.clock.running = true;
    f.clock.anchorTime = 1000;
    f.clock.anchorBeats = 96.6; // bar 24, a little after the line
    f.t = 1000.3;
    f.pos = f.model.playheadBar(f.clock, f.t);
    const songmap::MapScroll scroll = songmap::mapScrollOffset(f.pos, viewWidth, 64);
    f.scroll = scroll.offset;
    f.fullWidth = scroll.fullWidth;
    f.viewWidth = viewWidth;
    f.height = 360;
    f.layout = songmap::buildMapLayout(f.model, f.fullWidth, f.height);
    f.hover = songmap::MapHover::node(f.layout.steps.size() - 3);
    f.loopDraft = songmap::OverlayLoopDraft{20.4, 5.2, 20, 6, true, false};
    f.frontierBar = 40;
    f.model.bar = 24;
    f.canReview = true;
    return f;
}

void mapOverlayFrame(benchmark::State& state) {
    bench::ensureGuiApplication();
    const double scale = static_cast<double>(state.range(0));
    const double viewWidth = static_cast<double>(state.range(1));
    const songmap::LiveMapFrame frame = overlayFrame(viewWidth);
    songmap::LiveMapPainter painter(
        std::shared_ptr<const songmap::MapFonts>(&songmap::MapFonts::bundled(),
                                                 [](const songmap::MapFonts*) {}),
        QString());
    QImage image(static_cast<int>(viewWidth * scale), static_cast<int>(360 * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, frame);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["particles"] = painter.lastParticles();
}

} // namespace

BENCHMARK(mapOverlayFrame)
    ->Name("map_overlay_frame")
    ->Args({1, 1000})
    ->Args({2, 1000})
    ->Args({1, 1920})
    ->Unit(benchmark::kMillisecond);
