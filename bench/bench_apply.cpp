// Applying engine snapshots to a warm client: one that changed since the last
// (the clock moved on, a lane's gain and peaks, the song map's energy, a log
// line), and one identical to the last.

#include "SnapshotFixtures.h"
#include "engine/model/ClientWriters.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

engine::Snapshot decodedTypical() {
    const std::optional<engine::Snapshot> s = engine::decodeSnapshot(bench::typicalSnapshotJson());
    return s ? *s : engine::Snapshot{};
}

// The next snapshot of a playing song: a beat on, one fader moved, the
// newest waveform and energy values and one more log line.
engine::Snapshot nextOf(const engine::Snapshot& s) {
    engine::Snapshot next = s;
    next.beat = s.beat < 3 ? s.beat + 1 : 0;
    next.bar = s.beat < 3 ? s.bar : s.bar + 1;
    if (next.lanes && !next.lanes->isEmpty()) {
        engine::Lane& lane = (*next.lanes)[0];
        lane.gainDb = lane.gainDb.value_or(0) - 0.5;
        if (!lane.peaks.isEmpty()) {
            lane.peaks[0] = lane.peaks[0] > 0.5 ? 0.1 : 0.9;
        }
    }
    if (next.map && !next.map->energy.isEmpty()) {
        next.map->energy.last() = next.map->energy.last() > 0.5 ? 0.2 : 0.8;
    }
    next.log.append(QStringLiteral("render block done in 2.2 ms"));
    return next;
}

struct WarmClient {
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;

    WarmClient() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        // The lanes feature's work when there is nothing to merge.
        client->registerApplier(engine::ApplierSlot::Lanes,
                                [c = client.get()](const engine::Snapshot&, double) {
                                    engine::LanesWriter(*c).publish(c->serverLanes());
                                });
    }
};

void apply_snapshot_typical(benchmark::State& state) {
    WarmClient warm;
    // Decoded apart, as each message is, so no list is shared between them
    // and every comparison looks at the values.
    const engine::Snapshot a = decodedTypical();
    const engine::Snapshot b = nextOf(decodedTypical());
    warm.client->apply(a);
    warm.client->apply(b);
    bool flip = false;
    for (auto _ : state) {
        warm.time->advance(0.033);
        warm.client->apply(flip ? b : a);
        flip = !flip;
    }
}

void apply_snapshot_same(benchmark::State& state) {
    WarmClient warm;
    const engine::Snapshot a = decodedTypical();
    const engine::Snapshot same = decodedTypical();
    warm.client->apply(a);
    warm.client->apply(same);
    bool flip = false;
    for (auto _ : state) {
        warm.time->advance(0.033);
        warm.client->apply(flip ? same : a);
        flip = !flip;
    }
}

} // namespace

BENCHMARK(apply_snapshot_typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(apply_snapshot_same)->Unit(benchmark::kMicrosecond);
