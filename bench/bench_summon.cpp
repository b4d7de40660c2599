// Reading a long SUMMON sentence in the app, as it happens when the engine is
// too old to read text or the mock summon mode is on. Goal: under 50 µs.

#include "summon/model/SummonParser.h"

#include <benchmark/benchmark.h>

namespace {

void parse_intent_text(benchmark::State& state) {
    const QString text = QStringLiteral(
        "I want a slow burn lo-fi track that feels dark and heavy but also a little dreamy, "
        "in F# minor at around 92 bpm, about 3 minutes long, with vocals and no drums, "
        "loose swing, halftime feel, something like house then lofi with warm pads and "
        "a haunting melody, please make it really moody and kinda cinematic");
    const engine::Intent base;
    for (auto _ : state) {
        summon::SummonParser::Result result = summon::SummonParser::parse(text, base);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(parse_intent_text)->Unit(benchmark::kMicrosecond);

} // namespace
