// Parsing JSON objects with many keys: the time per key stays flat as the object grows (a
// save file padded with 100,000 keys once took 42 s to read; the parser indexes the keys of
// large objects). Run: ./build/bench/bench_json_parse
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Json.h"

namespace {

std::string objectWithKeys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) {
        if (i) text += ',';
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObjectWithKeys(benchmark::State& state) {
    const std::string text = objectWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sd::Json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseObjectWithKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
