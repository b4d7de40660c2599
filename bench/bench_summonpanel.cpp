// The open SUMMON panel, frame by frame: the SUMMON button's capsule (its
// still layers cached, the sheen added each frame) is all that redraws while
// the panel rests; and, once per size, the panel's background and the
// capsule's still layers, which are painted when the panel opens or the
// window is resized.

#include "BenchApp.h"
#include "summon/view/PanelBackground.h"
#include "summon/view/SummonCapsule.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The capsule at the width it has in a 1440-point window.
constexpr QSize capsuleSize(1208, 60);
// The panel at a 1440 × 900 window, and where the capsule lies in it.
constexpr QSize panelSize(1404, 820);
constexpr QPoint capsuleAt(98, 742);

// One frame while the panel rests and the sheen runs: the capsule's item
// repaints (its cached still layers and the band on top), then the software
// renderer redraws the window's dirty rectangle, the capsule's, from the
// panel's cached background and the capsule's picture.
void summon_panel_frame(benchmark::State& state) {
    bench::ensureGuiApplication();
    QImage panel(panelSize, QImage::Format_ARGB32_Premultiplied);
    panel.fill(Qt::transparent);
    {
        QPainter painter(&panel);
        summon::PanelBackground::paintLayers(painter, QRectF(QPointF(0, 0), panelSize),
                                             summon::PanelBackground::nebula());
    }
    const QImage layers = summon::SummonCapsule::paintLayers(capsuleSize, 1.0, false);
    QImage item(capsuleSize, QImage::Format_ARGB32_Premultiplied);
    QImage window(panelSize, QImage::Format_RGB32);
    window.fill(Qt::black);
    const QRect dirty(capsuleAt, capsuleSize);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30;
        item.fill(Qt::transparent);
        {
            QPainter painter(&item);
            painter.drawImage(QPointF(0, 0), layers);
            summon::SummonCapsule::paintSheen(painter, QRectF(QPointF(0, 0), capsuleSize),
                                              std::fmod(t / 6, 1.0) * 1.6 - 0.3);
        }
        {
            QPainter painter(&window);
            painter.setClipRect(dirty);
            painter.drawImage(dirty, panel, dirty);
            painter.drawImage(capsuleAt, item);
        }
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(summon_panel_frame)->Unit(benchmark::kMicrosecond);

void summon_panel_open(benchmark::State& state) {
    bench::ensureGuiApplication();
    const QImage& nebula = summon::PanelBackground::nebula();
    QImage frame(panelSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        summon::PanelBackground::paintLayers(painter, QRectF(QPointF(0, 0), panelSize), nebula);
        painter.end();
        const QImage layers = summon::SummonCapsule::paintLayers(capsuleSize, 1.0, false);
        benchmark::DoNotOptimize(frame.constBits());
        benchmark::DoNotOptimize(layers.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(summon_panel_open)->Unit(benchmark::kMillisecond);

} // namespace
