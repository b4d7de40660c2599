// One frame of the SUMMON panel's mood pad while it is dragged (the dot moves
// every frame over the kept nebula), and one frame of the energy arc editor
// while a handle is held, at the sizes the panel gives them at 1440 × 900.
// Goal: under 2 ms each.

#include "BenchApp.h"
#include "ClientSetters.h"
#include "engine/model/EngineClient.h"
#include "summon/model/SummonModel.h"
#include "summon/view/ArcEditor.h"
#include "summon/view/MoodPad.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Fixture that each benchmark builds afresh outside its timed loop: an engine client on a manual
// time base, filled with a 96-bar song, and the summon model made from that client.
struct Client {
    Client() {
        client =
            std::make_unique<engine::EngineClient>(std::make_unique<engine::ManualTimeBase>(0));
        model = new summon::SummonModel(*client);
        engine::SongMapModel map = client->map();
        map.songBars = 96;
        // Each entry is a name, a start bar and a length. The seven sections abut and fill the
        // song exactly: the last one starts at 80 and adds 16, which gives the 96 of songBars.
        map.plan = {{QStringLiteral("intro"), 0, 8},   {QStringLiteral("verse"), 8, 16},
                    {QStringLiteral("pre"), 24, 8},    {QStringLiteral("chorus"), 32, 16},
                    {QStringLiteral("verse"), 48, 16}, {QStringLiteral("chorus"), 64, 16},
                    {QStringLiteral("outro"), 80, 16}};
        kit::ClientSetters(*client).setMap(map);
        QList<double> energy;
        // Energy climbs in three equal ramps: bar 0 gives 0.3, bar 31 about 0.78, and bar 32 drops
        // back to 0.3.
        for (int bar = 0; bar < 96; ++bar) {
            energy << 0.3 + 0.5 * ((bar % 32) / 32.0);
        }
        kit::ClientSetters(*client).setServerEnergy(energy);
    }
    std::unique_ptr<engine::EngineClient> client;
    summon::SummonModel* model = nullptr;
};

void mood_pad_drag_frame(benchmark::State& state) {
    bench::ensureGuiApplication();
    Client c;
    summon::MoodPad pad;
    pad.setSize(QSizeF(390, 222));
    pad.setDraftObject(&c.model->draft());
    QImage image(390, 222, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        // Both coordinates change on every frame, so no frame repeats the mood before it. At frame
        // 15 x is 0.15 and y is 0.05, because 105 wraps past 100.
        c.model->draft().setMood((frame % 100) / 100.0, ((frame * 7) % 100) / 100.0);
        ++frame;
        QPainter painter(&image);
        pad.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(mood_pad_drag_frame)->Unit(benchmark::kMicrosecond);

void arc_editor_drag_frame(benchmark::State& state) {
    bench::ensureGuiApplication();
    Client c;
    summon::ArcEditor editor;
    editor.setSize(QSizeF(460, 136));
    editor.setSummonObject(c.model);
    // Index 3 is the same entry that the loop rewrites in arc, so the held handle is the one that
    // moves.
    c.model->arc().setDragging(3);
    QImage image(460, 136, QImage::Format_ARGB32_Premultiplied);
    // One value for each of the seven sections in the fixture's plan.
    QList<double> arc{0.2, 0.4, 0.5, 0.8, 0.5, 0.9, 0.3};
    int frame = 0;
    for (auto _ : state) {
        arc[3] = (frame % 100) / 100.0;
        ++frame;
        c.model->shaping().setDraftArc(arc);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        editor.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(arc_editor_drag_frame)->Unit(benchmark::kMicrosecond);

} // namespace
