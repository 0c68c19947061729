// The busy sector: the real game scene, headless, flown by the scripted pilot for a number of
// simulated seconds, with every wave's enemy count set by a knob (15 is the game's own load).
// Each frame is the simulation (SceneManager::frame) plus the draw submission to the null
// renderer; the frame profiler splits it into behaviours, physics, UI layout, UI draw and world
// draw. Several runs (a fresh scene each, same seed) give medians and their spread.
//
//     ./build/bench/bench_sector_bench --enemies 60 --seconds 120 --runs 3
//     bench/sector_bench.sh           (15, 60 and 240 enemies, pinned to one core)
//
// What makes the slow frames: --slow-ms 1 lists every frame over 1 ms split by phase, and with
// --detail also by who ran in it (each Behaviour's hooks by kind and type, each scene system,
// the physics step's parts), then sums those lines over all the slow frames. A detailed run
// reads the clock around every call, so its own figures are higher than a plain run's. Each
// listed frame carries its CLOCK_MONOTONIC span: a profile taken with
// `perf record -k CLOCK_MONOTONIC` can be cut to it (`perf script --time START,END`).
//
// Under callgrind the measured frames are the function bench::measuredFrames (see
// bench/callgrind_frame.sh): instructions per frame do not move with the machine's load.
#include <CLI/CLI.hpp>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/FreshGame.h"
#include "engine/audio/Synth.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/input/InputSdl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/ScriptedPilot.h"

namespace bench {

using Phase = sd::FrameProfiler::Phase;
using sd::test::ScriptedPilot;
constexpr int kPhases = sd::FrameProfiler::kPhases;

struct SlowFrame {
    int run = 0;
    std::size_t index = 0;
    sd::FrameProfiler::Frame phases;
    double startS = 0, endS = 0;  // CLOCK_MONOTONIC seconds (perf record -k CLOCK_MONOTONIC)
    std::vector<std::pair<std::string, std::int64_t>> lines;  // detail: label, exclusive ns
};

struct SlowFrameReport {
    double thresholdMs = 0;  // 0: none wanted
    int linesPerFrame = 8;
    std::vector<SlowFrame> frames;
};

struct RunFigures {
    double avgMs = 0, worstMs = 0, p99Ms = 0;
    double avgPhaseMs[kPhases] = {};
    double worstFramePhaseMs[kPhases] = {};  // the worst frame, split by phase
    double worstPhaseMs[kPhases] = {};       // each phase's own worst frame
    int sector = 0, kills = 0, frames = 0;
};

// Kept out of line so that callgrind can count exactly these frames.
__attribute__((noinline)) void measuredFrames(ScriptedPilot& pilot, sd::Renderer& renderer,
                                              int frames, std::vector<sd::FrameProfiler::Frame>& out,
                                              SlowFrameReport& slow, int run) {
    const auto thresholdNs = static_cast<std::int64_t>(slow.thresholdMs * 1e6);
    auto monotonic = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    };
    for (int i = 0; i < frames; ++i) {
        pilot.step();
        const double startS = thresholdNs > 0 ? monotonic() : 0.0;
        sd::FrameProfiler::beginFrame();
        sd::detail::beginInputFrame();
        sd::SceneManager::frame();
        renderer.beginFrame(sd::Color::black());
        sd::RenderSystem::drawScene(nullptr, renderer);
        renderer.endFrame();
        out.push_back(sd::FrameProfiler::frame());
        if (thresholdNs > 0 && out.back().total() > thresholdNs) {
            SlowFrame f{run, out.size() - 1, out.back(), startS, monotonic(), {}};
            for (const auto& line : sd::FrameProfiler::details())
                f.lines.emplace_back(*line.label, line.ns);
            slow.frames.push_back(std::move(f));
        }
    }
}

void setEnemyCount(int n) {
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    for (Maveinfo& m : waves.maveinfoList) m.maxEnemyNum = n;
    waves.maveinfo.maxEnemyNum = n;
}

RunFigures runOnce(const std::filesystem::path& dataDir, int enemies, float seconds,
                   std::uint64_t seed, SlowFrameReport& slow, int run) {
    startFreshGame(dataDir, seed);
    auto renderer = headlessScreen(1280, 720);
    sd::Scene& scene = sd::SceneManager::loadNow("SampleScene");
    sd::detail::beginInputFrame();
    sd::SceneManager::frame();
    // The first draw rasterises the glyphs of every text on screen: that belongs to the
    // start-up (bench/startup.sh), not to the frames measured here.
    renderer->beginFrame(sd::Color::black());
    sd::RenderSystem::drawScene(nullptr, *renderer);
    renderer->endFrame();
    setEnemyCount(enemies);
    ScriptedPilot pilot(scene);
    std::vector<sd::FrameProfiler::Frame> frames;
    const int total = static_cast<int>(seconds * 60.0f);
    frames.reserve(static_cast<std::size_t>(total));
    measuredFrames(pilot, *renderer, total, frames, slow, run);
    RunFigures r;
    r.frames = total;
    std::int64_t worst = -1;
    for (const auto& f : frames) {
        const double ms = static_cast<double>(f.total()) / 1e6;
        r.avgMs += ms;
        for (int p = 0; p < kPhases; ++p) {
            const double pm = static_cast<double>(f.ns[static_cast<std::size_t>(p)]) / 1e6;
            r.avgPhaseMs[p] += pm;
            r.worstPhaseMs[p] = std::max(r.worstPhaseMs[p], pm);
        }
        if (f.total() > worst) {
            worst = f.total();
            r.worstMs = ms;
            for (int p = 0; p < kPhases; ++p)
                r.worstFramePhaseMs[p] = static_cast<double>(f.ns[static_cast<std::size_t>(p)]) / 1e6;
        }
    }
    std::vector<std::int64_t> totals;
    totals.reserve(frames.size());
    for (const auto& f : frames) totals.push_back(f.total());
    if (!totals.empty()) {
        const std::size_t k = std::min(totals.size() - 1, totals.size() * 99 / 100);
        std::nth_element(totals.begin(), totals.begin() + static_cast<std::ptrdiff_t>(k),
                         totals.end());
        r.p99Ms = static_cast<double>(totals[k]) / 1e6;
    }
    if (total > 0) {
        r.avgMs /= total;
        for (double& v : r.avgPhaseMs) v /= total;
    }
    r.sector = EnemyMaveManger::instance->nowMaveLV;
    r.kills = EnemyMaveManger::instance->zongKillEnemyNum;
    sd::SceneManager::unloadAll();
    return r;
}

double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

// Each slow frame with its phases and its largest detail lines, then the detail lines summed
// over all of them (what to look at first).
void printSlowFrames(const SlowFrameReport& slow, int runs, int framesPerRun) {
    std::printf("\nframes over %.2f ms: %zu of %d\n", slow.thresholdMs, slow.frames.size(),
                runs * framesPerRun);
    std::map<std::string, std::pair<std::int64_t, int>> sums;  // label: ns, frames
    for (const SlowFrame& f : slow.frames) {
        std::printf("  run %d frame %zu (%.2f s, monotonic %.6f..%.6f): %.3f ms =", f.run + 1,
                    f.index, static_cast<double>(f.index) / 60.0, f.startS, f.endS,
                    ms(f.phases.total()));
        for (int p = 0; p < kPhases; ++p)
            std::printf(" %s %.3f", sd::FrameProfiler::name(static_cast<Phase>(p)),
                        ms(f.phases.ns[static_cast<std::size_t>(p)]));
        std::printf("\n");
        auto lines = f.lines;
        std::sort(lines.begin(), lines.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (static_cast<int>(i) < slow.linesPerFrame)
                std::printf("      %8.3f ms  %s\n", ms(lines[i].second), lines[i].first.c_str());
            auto& sum = sums[lines[i].first];
            sum.first += lines[i].second;
            ++sum.second;
        }
    }
    if (sums.empty()) return;
    std::vector<std::pair<std::string, std::pair<std::int64_t, int>>> order(sums.begin(),
                                                                             sums.end());
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::printf("summed over the slow frames (ms, in how many of them):\n");
    for (std::size_t i = 0; i < order.size() && i < 25; ++i)
        std::printf("  %9.3f ms  %4d  %s\n", ms(order[i].second.first), order[i].second.second,
                    order[i].first.c_str());
}

template <class F>
void row(const char* label, const std::vector<RunFigures>& runs, F get) {
    std::vector<double> v;
    for (const auto& r : runs) v.push_back(get(r));
    printSpread(label, 28, "ms", v, 4);
}

}  // namespace bench

int main(int argc, char** argv) {
    CLI::App cli{"Busy-sector frame figures: the game scene flown by a scripted pilot, headless"};
    int enemies = 15;
    float seconds = 120.0f;
    int runs = 3;
    std::uint64_t seed = 20261222;
    std::string dataDir = (std::filesystem::temp_directory_path() / "sd_sector_bench").string();
    cli.add_option("--enemies", enemies, "Enemies per wave (the game's own load is 15)")
        ->check(CLI::Range(1, 2000));
    cli.add_option("--seconds", seconds, "Simulated seconds per run")->check(CLI::PositiveNumber);
    cli.add_option("--runs", runs, "Runs (a fresh scene each)")->check(CLI::Range(1, 100));
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--data-dir", dataDir, "Scratch folder for the run's save files");
    bench::SlowFrameReport slow;
    cli.add_option("--slow-ms", slow.thresholdMs,
                   "List every frame slower than this many ms, split by phase (0: none)")
        ->check(CLI::NonNegativeNumber);
    bool detailed = false;
    cli.add_flag("--detail", detailed,
                 "Split the listed slow frames by Behaviour hook, scene system and physics part");
    cli.add_option("--lines", slow.linesPerFrame, "Detail lines shown per slow frame")
        ->check(CLI::Range(0, 1000));
    bool wall = false;
    cli.add_flag("--wall", wall,
                 "Wall-clock time instead of the thread's CPU time (counts preemption too)");
    CLI11_PARSE(cli, argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device wanted

    sd::Log::setConsoleEnabled(false);
    sd::FrameProfiler::setEnabled(true);
    sd::FrameProfiler::setThreadTime(!wall);
    sd::FrameProfiler::setDetailed(detailed);
    // The art and sound caches as the game keeps them beside its saves (the first run fills
    // them), so memory and start-up are the game's own.
    const std::filesystem::path cacheDir = dataDir + "-cache";
    std::filesystem::remove_all(cacheDir);
    sd::SpriteLibrary::setDiskCache(cacheDir / "raster");
    sd::Synth::setDiskCache(cacheDir / "sound");
    std::vector<bench::RunFigures> results;
    for (int i = 0; i < runs; ++i)
        results.push_back(bench::runOnce(dataDir, enemies, seconds, seed, slow, i));
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove_all(cacheDir);

    std::printf("busy sector: %d enemies per wave, %d runs of %.0f s (%d frames), seed %llu, %s\n",
                enemies, runs, seconds, results.front().frames,
                static_cast<unsigned long long>(seed), wall ? "wall-clock time" : "thread CPU time");
    if (detailed) std::printf("  detailed: every call timed, so the figures below run high\n");
    std::printf("  reached sector %d, %d kills (first run)\n", results.front().sector,
                results.front().kills);
    std::printf("median [min .. max] of the runs\n");
    using bench::row;
    using bench::RunFigures;
    row("average frame", results, [](const RunFigures& r) { return r.avgMs; });
    for (int p = 0; p < bench::kPhases; ++p) {
        const std::string label = std::string("  average ") +
                                  sd::FrameProfiler::name(static_cast<bench::Phase>(p));
        row(label.c_str(), results, [p](const RunFigures& r) { return r.avgPhaseMs[p]; });
    }
    row("99th percentile frame", results, [](const RunFigures& r) { return r.p99Ms; });
    row("worst frame", results, [](const RunFigures& r) { return r.worstMs; });
    for (int p = 0; p < bench::kPhases; ++p) {
        const std::string label = std::string("  of which ") +
                                  sd::FrameProfiler::name(static_cast<bench::Phase>(p));
        row(label.c_str(), results, [p](const RunFigures& r) { return r.worstFramePhaseMs[p]; });
    }
    for (int p = 0; p < bench::kPhases; ++p) {
        const std::string label = std::string("worst ") +
                                  sd::FrameProfiler::name(static_cast<bench::Phase>(p));
        row(label.c_str(), results, [p](const RunFigures& r) { return r.worstPhaseMs[p]; });
    }
    if (slow.thresholdMs > 0) bench::printSlowFrames(slow, runs, results.front().frames);
    if (auto font = sd::Font::defaultFont())
        std::printf("glyphs rasterised %d, atlas pages %d (the process's runs together)\n",
                    font->cachedGlyphs(), font->atlasPages());
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0)
        std::printf("peak memory %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
    return 0;
}
