// Frames per second for 500 rotating sprites at 1280x720 through each renderer: the null
// renderer (cost of the draw pass itself), SDL's software renderer into memory, and an SDL
// window (needs a display: run under `xvfb-run -a`, or SDL_VIDEODRIVER=offscreen). Each
// iteration is one whole frame: clear, draw the scene, present. Run by hand:
//   bench/render_sprites.sh
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace {

// Also reported as a counter. makeScene lays sprites 25 to a row, so 500 fills 20 rows; a larger
// count adds rows above the current top one.
constexpr int kSprites = 500;

std::unique_ptr<sd::Scene> makeScene() {
    auto scene = std::make_unique<sd::Scene>("bench");
    {
        // The inner block ends the BuildScope before goLive runs, so every entity and component
        // exists by then.
        sd::Scene::BuildScope build(*scene);
        sd::Entity& cam = scene->createEntity("cam");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<sd::Camera>().setOrthographicSize(5);
        // A 64 px soft disc with an off-centre notch so rotation shows.
        sd::Image img(64, 64, sd::Color(1, 1, 1, 0));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // 31.5 is the midpoint of pixel indices 0 to 63, which centres the disc. Pixel
                // (31, 0) lies about 31.5 away, beyond the radius of 30, and stays transparent.
                float dx = x - 31.5f, dy = y - 31.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < 30 && !(x > 40 && y < 24))
                    img.setPixel(x, y, sd::Color(0.24f, 0.88f, 1.0f, 1.0f));
            }
        sd::Sprite sprite = sd::Sprite::fromImage(std::move(img), 64);
        for (int i = 0; i < kSprites; ++i) {
            sd::Entity& e = scene->createEntity("s");
            // Fills the grid row by row: i = 499 is column 24, row 19, which lands at x = 8.3, y =
            // 4.43.
            e.setLocalPosition({-8.5f + (i % 25) * 0.7f, -4.5f + (i / 25) * 0.47f, 0});
            e.setLocalEulerAngles({0, 0, i * 7.0f});
            // Sorting orders cycle through 0, 1 and 2, so creation order alone does not give the
            // drawing order.
            e.addComponent<sd::SpriteRenderer>(sprite).setSortingOrder(i % 3);
        }
    }
    scene->goLive();
    return scene;
}

// The scene is built before the timed loop, so set-up is not measured. The caller owns the
// renderer, which must outlive this call.
void runFrames(benchmark::State& state, sd::Renderer& r) {
    sd::Screen::setSize(r.width(), r.height());
    auto scene = makeScene();
    auto& rs = scene->system<sd::RenderSystem>();
    float turn = 0;
    for (auto _ : state) {
        turn += 1.0f;
        // Turning the entities is inside the timed loop, so its cost counts towards the frame.
        for (sd::Entity* e : scene->roots()) e->rotate(1.0f);
        r.beginFrame(sd::Color::black());
        rs.draw(r);
        r.endFrame();
    }
    // kIsRate divides the count by the elapsed time: 120 iterations in 2 s read as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = kSprites;
    scene->unload();
}

void BM_NullRenderer(benchmark::State& state) {
    auto r = sd::createNullRenderer(1280, 720);
    runFrames(state, *r);
}

void BM_SoftwareSurface(benchmark::State& state) {
    sd::SdlRendererConfig c;
    c.target = sd::SdlRendererConfig::Target::Surface;
    auto r = sd::createSdlRenderer(c);
    runFrames(state, *r);
}

void windowBench(benchmark::State& state, bool software) {
    std::unique_ptr<sd::Renderer> r;
    try {
        sd::SdlRendererConfig c;
        // With vsync on, the display's refresh rate would cap the result.
        c.vsync = false;
        c.software = software;
        r = sd::createSdlRenderer(c);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        // Once an error is set, this loop runs zero times; the benchmark is reported as failed and
        // the remaining ones still run.
        for (auto _ : state) {
        }
        return;
    }
    runFrames(state, *r);
}

void BM_Window(benchmark::State& state) {
    windowBench(state, false);
}
void BM_WindowSoftware(benchmark::State& state) {
    windowBench(state, true);
}

}  // namespace

// UseRealTime bases the iteration count and the fps rate on wall time, so time spent waiting
// outside the CPU is included.
BENCHMARK(BM_NullRenderer)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SoftwareSurface)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WindowSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    // Done before any benchmark runs, to keep engine log lines out of the results table.
    sd::Log::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
