// The leaderboard's in-memory parts at a million names: place look-up, moving a player
// after a better score, the top 50, and a name look-up. Also reports their bytes per name.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "server/NameTable.h"
#include "server/RankIndex.h"

using namespace sd::board;

namespace {

constexpr RankIndex::Id kNames = 1000000;

struct Board {
    RankIndex index;
    NameTable names{1, 2};
    std::uint64_t seq = 1;
    Board() {
        for (RankIndex::Id id = 1; id <= kNames; ++id) {
            // Scores fall in 0 to 49999, about twenty ids to a score on average; id 1 gets 35761.
            // Each call takes a fresh seq, so tied entries still differ in it.
            index.set(id, static_cast<std::int32_t>((id * 2654435761u) % 50000u), seq++);
            names.add(id, "p" + std::to_string(id));
        }
    }
};

// Built on the first call, which each benchmark makes before its timed loop, then shared by all of
// them. Changes made by BM_Improve therefore stay for whatever runs later.
Board& board() {
    static Board b;
    return b;
}

void BM_Place(benchmark::State& state) {
    Board& b = board();
    std::mt19937 rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(b.index.place(1 + rng() % kNames));
    state.counters["index_bytes_per_name"] = static_cast<double>(b.index.memoryBytes()) / kNames;
}
BENCHMARK(BM_Place);

void BM_Improve(benchmark::State& state) {
    Board& b = board();
    std::mt19937 rng(2);
    for (auto _ : state) {
        RankIndex::Id id = 1 + rng() % kNames;
        // Adds 1 to 100 to the current score, so each update is a real improvement. The timing
        // covers the score read as well as the set.
        b.index.set(id, b.index.score(id) + 1 + static_cast<std::int32_t>(rng() % 100), b.seq++);
    }
}
BENCHMARK(BM_Improve);

void BM_Top50(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) benchmark::DoNotOptimize(b.index.top(50));
}
BENCHMARK(BM_Top50);

void BM_FindName(benchmark::State& state) {
    Board& b = board();
    std::mt19937 rng(3);
    std::vector<std::string> probes;
    // Probes are built up front to keep string building out of the timing. Their ids stay within 1
    // to kNames, so every look-up is for a stored name.
    for (int i = 0; i < 4096; ++i) probes.push_back("p" + std::to_string(1 + rng() % kNames));
    std::size_t i = 0;
    // 4096 is a power of two, so the mask wraps the index: 4096 becomes 0.
    for (auto _ : state) benchmark::DoNotOptimize(b.names.find(probes[i++ & 4095]));
    state.counters["names_bytes_per_name"] = static_cast<double>(b.names.memoryBytes()) / kNames;
}
BENCHMARK(BM_FindName);

}  // namespace

BENCHMARK_MAIN();
