// Laying out the song map: a 64-bar song with eight options, a loop and
// ghosts at most of its steps, on a map 2520 x 360 (a 1000-pt view).

#include "BenchApp.h"
#include "engine/model/SongMapModel.h"
#include "songmap/model/MapLayout.h"
#include "songmap/model/MapTextMetrics.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Text measurement needs the application's font database.
engine::SongMapModel song64() {
    // Used for the steps and again for the options, which index it directly with 0 to 7, so it
    // must keep at least eight entries.
    static const QStringList moves{"build", "drop",      "swap",     "lift",
                                   "fill",  "breakdown", "add bass", "hold"};
    engine::SongMapModel model;
    model.songBars = 64;
    for (qint64 bar = 0; bar < 64; bar += 2) {
        engine::PathStep step;
        step.bar = bar;
        // Steps come every second bar, so bar / 2 numbers them and the words repeat after eight
        // steps: bar 16 is step 8 and gets "build" again.
        step.label = moves[(bar / 2) % moves.size()] + QStringLiteral(" part");
        step.move = moves[(bar / 2) % moves.size()];
        // Scatters the energies without randomness: bars 0, 2 and 4 give 0.2, 0.44 and 0.68, and
        // no step leaves that range.
        step.energy = 0.2 + 0.6 * static_cast<double>((bar * 7) % 10) / 10;
        model.path.append(step);
        if (bar % 4 == 0) {
            engine::Ghost ghost;
            ghost.bar = bar;
            ghost.labels = {QStringLiteral("swap drums"), QStringLiteral("drop the bass"),
                            QStringLiteral("half time"), QStringLiteral("stop")};
            model.ghosts.append(ghost);
        }
    }
    for (qint64 i = 0; i < 8; ++i) {
        engine::KeyOption option;
        option.id = i;
        option.label = moves[i];
        option.hue = moves[i];
        option.energy = 0.1 * static_cast<double>(i + 1);
        model.options.append(option);
    }
    model.armed = 3;
    model.loop = engine::LoopSpan{40, 8};
    // One energy per bar, matching songBars: a ramp from 0.3 to about 0.77 that starts over every
    // 16 bars.
    for (int i = 0; i < 64; ++i) {
        model.energy.append(0.3 + 0.5 * static_cast<double>(i % 16) / 16);
    }
    return model;
}

void map_layout_64(benchmark::State& state) {
    bench::ensureGuiApplication();
    const songmap::MapTextMetrics& metrics = songmap::MapTextMetrics::bundled();
    const engine::SongMapModel model = song64();
    qsizetype labels = 0;
    for (auto _ : state) {
        const songmap::MapLayout layout = songmap::buildMapLayout(model, 2520, 360, metrics);
        labels = layout.labels.size();
        // Using the label count keeps the layout work from being optimised away.
        benchmark::DoNotOptimize(labels);
    }
    // The model never changes, so the count from the last iteration holds for all of them. Both
    // counters show what was laid out and whether the metrics report coming from files, which
    // helps when comparing runs.
    state.counters["labels"] = static_cast<double>(labels);
    state.counters["fromFiles"] = metrics.fromFiles() ? 1 : 0;
}
BENCHMARK(map_layout_64)->Unit(benchmark::kMicrosecond);

} // namespace
