// The snapshot self-test's pipeline, frames a second: seeded damaged engine
// messages decoded, applied to a client with every feature installed, laid
// out and hit tested as the run does. Three ways: a client with no window,
// the main window's client (its views follow every frame) without pictures,
// and that window (1440 x 900, software renderer) rendered every tenth frame
// with the preferences every hundredth.

#include "BenchApp.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/selftest/SnapshotFuzzApp.h"
#include "diagnostics/model/SnapshotFuzzRun.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"

#include <benchmark/benchmark.h>

namespace {

// The self-test's window, made once for the process before any other window.
app::FuzzWindow& fuzzWindow() {
    bench::ensureGuiApplication();
    static auto* window = new app::FuzzWindow(); // kept, as the application object is
    return *window;
}

void runPipeline(benchmark::State& state, qint64 renderEvery) {
    app::FuzzWindow& window = fuzzWindow();
    if (!window.loaded()) {
        state.SkipWithError("the window did not load");
        return;
    }
    const qint64 frames = state.range(0);
    quint64 seed = 1;
    for (auto _ : state) {
        const diagnostics::FuzzCounts counts = diagnostics::runSnapshotFuzz(
            window.client(), window.library(), {frames, seed++, renderEvery}, window.renders(), {});
        benchmark::DoNotOptimize(counts.decoded);
    }
    // Reported as items per second: frames through the whole pipeline.
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_FuzzPipelineNoWindow(benchmark::State& state) {
    bench::ensureGuiApplication();
    engine::EngineClient client;
    auto* link = new engine::ClientLink(client, &client);
    link->setOffline(true);
    const app::Features* features = app::installFeatures(client, *link);
    const qint64 frames = state.range(0);
    quint64 seed = 1;
    for (auto _ : state) {
        const diagnostics::FuzzCounts counts =
            diagnostics::runSnapshotFuzz(client, features->library(), {frames, seed++, 0}, {}, {});
        benchmark::DoNotOptimize(counts.decoded);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_FuzzPipelineNoWindow)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FuzzPipelineNoRender(benchmark::State& state) {
    runPipeline(state, 0);
}
BENCHMARK(BM_FuzzPipelineNoRender)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FuzzPipelineRenderEvery10(benchmark::State& state) {
    runPipeline(state, 10);
}
BENCHMARK(BM_FuzzPipelineRenderEvery10)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
