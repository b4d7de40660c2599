// Decoding engine snapshots (bytes to a sanitised Snapshot), with Qt's own
// JSON parser on the same bytes as the reference.

#include "SnapshotFixtures.h"
#include "engine/wire/Snapshot.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Runs two fixtures, typical and heavy, through two shared loops: one decodes the bytes into a
// Snapshot, the other only parses them as JSON. Each fixture is built on first use and kept in a
// function-local static, so repeated calls of a benchmark reuse the same bytes.
const QByteArray& typical() {
    static const QByteArray bytes = bench::typicalSnapshotJson();
    return bytes;
}

const QByteArray& heavy() {
    static const QByteArray bytes = bench::heavySnapshotJson();
    return bytes;
}

void decodeSnapshot(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        std::optional<engine::Snapshot> snapshot = engine::decodeSnapshot(bytes);
        // A fixture that fails to decode would time only the failure path, so the run is marked as
        // an error and the loop is left at once.
        if (!snapshot) {
            state.SkipWithError("fixture did not decode");
            break;
        }
        benchmark::DoNotOptimize(snapshot);
    }
    // Total bytes over all iterations, from which the library derives a throughput that can be
    // compared across fixture sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void qjsonParse(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

void decode_snapshot_typical(benchmark::State& state) {
    decodeSnapshot(state, typical());
}
void decode_snapshot_heavy(benchmark::State& state) {
    decodeSnapshot(state, heavy());
}
void qjson_parse_typical(benchmark::State& state) {
    qjsonParse(state, typical());
}
void qjson_parse_heavy(benchmark::State& state) {
    qjsonParse(state, heavy());
}

} // namespace

// Each decoder is registered next to the parser on the same bytes, so the pairs are reported
// together.
BENCHMARK(decode_snapshot_typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(qjson_parse_typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(decode_snapshot_heavy)->Unit(benchmark::kMillisecond);
BENCHMARK(qjson_parse_heavy)->Unit(benchmark::kMillisecond);
