// A run started from the home screen, headless: the home screen is opened from a profile that
// has done the tutorial, shown for two seconds (its background load of the game scene runs
// then), and the run is started as the loadout's end starts it; the game scene then plays for
// three seconds. Every frame is timed on the wall clock (the simulation, the main-thread queue
// and the draw submission to the null renderer), and the figures are the home screen's first
// frame, its longest frame after that, and the longest frame from the start of the run on
// (with the frame it falls on). The first run starts with empty art and sound caches; the
// others with filled ones. Medians of the warm runs with their spread.
//
//     ./build/bench/bench_run_start --runs 5
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FreshGame.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/input/InputSdl.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double homeFirstMs = 0;    // loading the home scene and its first frame
    double homeWorstMs = 0;    // the longest home frame after the first
    double startWorstMs = 0;   // the longest frame from the start of the run on
    int startWorstFrame = 0;   // ... counted from the frame the run was started in (0)
    int activatedFrame = -1;   // the frame the game scene became the active one
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One frame as the application loop runs it; returns its wall time.
double frame(sd::Renderer& renderer) {
    const auto t0 = Clock::now();
    sd::detail::beginInputFrame();
    sd::MainThread::drain();
    sd::SceneManager::frame();
    renderer.beginFrame(sd::Color::black());
    sd::RenderSystem::drawScene(nullptr, renderer);
    renderer.endFrame();
    return ms(Clock::now() - t0);
}

Figures runOnce(const std::filesystem::path& dataDir, bool freshCaches) {
    const std::filesystem::path profile = dataDir / "profile";
    if (freshCaches) std::filesystem::remove_all(dataDir / "cache");
    sd::SpriteLibrary::setDiskCache(dataDir / "cache" / "raster");
    sd::Synth::setDiskCache(dataDir / "cache" / "sound");
    bench::startFreshGame(profile, 20261222);
    auto renderer = bench::headlessScreen(1280, 720);
    Figures f;
    const auto t0 = Clock::now();
    sd::SceneManager::loadNow(RunState::kHomeScene);
    frame(*renderer);
    f.homeFirstMs = ms(Clock::now() - t0);
    for (int i = 0; i < 120; ++i) f.homeWorstMs = std::max(f.homeWorstMs, frame(*renderer));

    if (!NewMainMenuView::instance) {
        std::fprintf(stderr, "run_start: the home screen did not open\n");
        std::exit(1);
    }
    NewMainMenuView::instance->StartGame();
    for (int i = 0; i < 600; ++i) {
        const double t = frame(*renderer);
        if (t > f.startWorstMs) {
            f.startWorstMs = t;
            f.startWorstFrame = i;
        }
        if (f.activatedFrame < 0 && sd::SceneManager::activeName() == RunState::kGameScene)
            f.activatedFrame = i;
        if (f.activatedFrame >= 0 && i >= f.activatedFrame + 180) break;
    }
    sd::SceneManager::unloadAll();
    sd::HttpClient::shutdown();
    sd::MainThread::clear();
    return f;
}

template <class F>
void row(const char* label, const char* unit, const std::vector<Figures>& runs, F get) {
    std::vector<double> v;
    for (const auto& r : runs) v.push_back(get(r));
    bench::printSpread(label, 44, unit, v, 2);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"The longest frames while a run starts from the home screen, headless"};
    int runs = 5;
    std::string dataDir = (std::filesystem::temp_directory_path() / "sd_run_start_bench").string();
    cli.add_option("--runs", runs, "Runs after the first (which fills the caches)")
        ->check(CLI::Range(1, 100));
    cli.add_option("--data-dir", dataDir, "Scratch folder for the profile and the caches");
    CLI11_PARSE(cli, argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sd::Log::setConsoleEnabled(false);
    // The home screen asks the leaderboard at once: a closed loopback port answers at once.
    sd::Settings s = sd::Settings::current();
    s.boardUrl = "http://127.0.0.1:1";
    sd::Settings::install(s);

    const Figures cold = runOnce(dataDir, true);
    std::vector<Figures> warm;
    for (int i = 0; i < runs; ++i) warm.push_back(runOnce(dataDir, false));
    std::filesystem::remove_all(dataDir);

    std::printf("run start from the home screen, wall-clock time, 1280x720 null renderer\n");
    std::printf("empty caches (first start): home first frame %.2f ms, longest home frame "
                "%.2f ms, longest frame from the start %.2f ms (frame %d; the game scene "
                "active at frame %d)\n",
                cold.homeFirstMs, cold.homeWorstMs, cold.startWorstMs, cold.startWorstFrame,
                cold.activatedFrame);
    std::printf("filled caches, median [min .. max] of %d runs\n", runs);
    row("home screen: load and first frame", "ms", warm, [](const Figures& f) { return f.homeFirstMs; });
    row("home screen: longest later frame", "ms", warm, [](const Figures& f) { return f.homeWorstMs; });
    row("from the start of the run: longest frame", "ms", warm,
        [](const Figures& f) { return f.startWorstMs; });
    row("  ... at frame", "", warm, [](const Figures& f) { return f.startWorstFrame; });
    row("the game scene active at frame", "", warm, [](const Figures& f) { return f.activatedFrame; });
    return 0;
}
