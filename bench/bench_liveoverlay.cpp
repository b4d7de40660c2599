// One frame of the live map overlay: a 64-bar song seen on a 1000-pt map
// around bar 24 (running clock, a loop, ghosts), with a loop draft being
// dragged, a hovered step (its forks, halo, leader line and info pill) and
// the most particles the river allows (at most 400), drawn at scale 1 and 2.
// Each iteration is the next frame of a song playing at 60 frames a second:
// the clock, the scroll and the pulses move on as they do on screen, so the
// parts kept from frame to frame are reused only as often as they would be.

#include "BenchApp.h"
#include "MapSongs.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapHitTest.h"
#include "songmap/model/MapLayout.h"
#include "songmap/view/LiveMapPainter.h"
#include "songmap/view/MapFonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr double frameSeconds = 1.0 / 60;

songmap::LiveMapFrame overlayFrame(double viewWidth) {
    songmap::LiveMapFrame f;
    f.model = mapsongs::song64();
    f.clock.running = true;
    f.clock.anchorTime = 1000;
    f.clock.anchorBeats = 96.6; // bar 24, a little after the line
    f.viewWidth = viewWidth;
    f.height = 360;
    f.fullWidth = songmap::mapScrollOffset(0, viewWidth, 64).fullWidth;
    f.layout = songmap::buildMapLayout(f.model, f.fullWidth, f.height);
    f.hover = songmap::MapHover::node(f.layout.steps.size() - 3);
    f.loopDraft = songmap::OverlayLoopDraft{20.4, 5.2, 20, 6, true, false};
    f.frontierBar = 40;
    f.model.bar = 24;
    f.canReview = true;
    return f;
}

// The frame at time t: the playhead, and the scroll that holds it in view.
void moveTo(songmap::LiveMapFrame& f, double t) {
    f.t = t;
    f.pos = f.model.playheadBar(f.clock, f.t);
    f.scroll = songmap::mapScrollOffset(f.pos, f.viewWidth, 64).offset;
}

songmap::LiveMapPainter makePainter() {
    return songmap::LiveMapPainter(
        std::shared_ptr<const songmap::MapFonts>(&songmap::MapFonts::bundled(),
                                                 [](const songmap::MapFonts*) {}),
        QString());
}

QImage canvas(double viewWidth, double scale) {
    QImage image(static_cast<int>(viewWidth * scale), static_cast<int>(360 * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    return image;
}

void drawFrame(songmap::LiveMapPainter& painter, QImage& image,
               const songmap::LiveMapFrame& frame) {
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, frame);
}

// A few frames for a person to look at (or to compare), when
// VELMORIN_MAP_RENDERS names a folder.
void saveRenders(double scale, double viewWidth) {
    const QString folder = qEnvironmentVariable("VELMORIN_MAP_RENDERS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    songmap::LiveMapPainter painter = makePainter();
    songmap::LiveMapFrame frame = overlayFrame(viewWidth);
    QImage image = canvas(viewWidth, scale);
    for (int i = 0; i < 6; ++i) {
        moveTo(frame, 1000.3 + 0.37 * i);
        drawFrame(painter, image, frame);
        image.save(QDir(folder).filePath(
            QStringLiteral("overlay-x%1-%2-%3.png").arg(scale).arg(viewWidth).arg(i)));
    }
}

void mapOverlayFrame(benchmark::State& state) {
    bench::ensureGuiApplication();
    const double scale = static_cast<double>(state.range(0));
    const double viewWidth = static_cast<double>(state.range(1));
    songmap::LiveMapFrame frame = overlayFrame(viewWidth);
    songmap::LiveMapPainter painter = makePainter();
    QImage image = canvas(viewWidth, scale);
    double t = 1000.3;
    for (auto _ : state) {
        moveTo(frame, t);
        drawFrame(painter, image, frame);
        benchmark::DoNotOptimize(image.constBits());
        t += frameSeconds;
    }
    state.counters["particles"] = painter.lastParticles();
    saveRenders(scale, viewWidth);
}

} // namespace

BENCHMARK(mapOverlayFrame)
    ->Name("map_overlay_frame")
    ->Args({1, 1000})
    ->Args({2, 1000})
    ->Args({1, 1920})
    ->Unit(benchmark::kMillisecond);
