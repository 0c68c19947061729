// Cost of one whole headless frame with N active game objects, as the game scene has them:
// each Entity carries a behaviour that does a little work in update (a timer, a distance
// check, a wrap-around at the arena's edge written through the transform), a sprite drawn
// through the null renderer, and a dynamic body with a circle collider. One iteration is
// SceneManager::frame() (update, routines, physics steps at 0.02 s with contact dispatch) plus
// the draw pass. Variants switch parts off to show where the time goes; the pooled variant
// puts every object under one container Entity, as the object pools do.
//
//     ./build/bench/bench_frame_bench --benchmark_counters_tabular=true
//     bench/frame_bench.sh            (medians of 5 runs and the per-entity ratios)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace {

using namespace sd;

enum Parts : int { kBehaviour = 1, kSprite = 2, kBody = 4, kAll = 7, kPooled = 8 };

// The arena grows with N so that the crowd keeps the same density (about one object per
// 1.5 square units, roughly what a busy sector looks like on screen).
float arenaHalf(int n) {
    return std::sqrt(static_cast<float>(n) * 1.5f) * 0.5f;
}

class Drifter : public Behaviour {
public:
    float half = 10.0f;
    void update() override {
        timer_ += Time::deltaTime();
        Vec3 p = entity().position();
        // A range check as enemies do against the ship.
        if (p.xy().sqrLength() < 4.0f) ++near_;
        // Wrap at the edge, as the ship does at the play field's border.
        if (p.x > half || p.x < -half || p.y > half || p.y < -half) {
            p.x = p.x > half ? -half : (p.x < -half ? half : p.x);
            p.y = p.y > half ? -half : (p.y < -half ? half : p.y);
            entity().setPosition(p);
        }
        if (timer_ > 1.0f) {
            timer_ = 0.0f;
            entity().rotate(15.0f);
        }
    }

private:
    float timer_ = 0.0f;
    int near_ = 0;
};

Sprite makeSprite() {
    Image img(32, 32, Color(1, 1, 1, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x - 15.5f, dy = y - 15.5f;
            if (dx * dx + dy * dy < 225.0f) img.setPixel(x, y, Color(0.24f, 0.88f, 1.0f, 1.0f));
        }
    return Sprite::fromImage(std::move(img), 80);
}

void buildScene(Scene& s, int n, int parts) {
    Entity& cam = s.createEntity("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().setOrthographicSize(arenaHalf(n));
    const Sprite sprite = makeSprite();
    const float half = arenaHalf(n);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = 2.0f * half / static_cast<float>(side);
    // Pools keep their objects under a container Entity (at the origin, unrotated).
    Entity* pool = (parts & kPooled) ? &s.createEntity("pool") : nullptr;
    for (int i = 0; i < n; ++i) {
        Entity& e = s.createEntity("e" + std::to_string(i), pool);
        e.setPosition({-half + spacing * (static_cast<float>(i % side) + 0.5f),
                       -half + spacing * (static_cast<float>(i / side) + 0.5f), 0});
        if (parts & kBehaviour) e.addComponent<Drifter>().half = half;
        if (parts & kSprite) e.addComponent<SpriteRenderer>(sprite).setSortingOrder(i % 3);
        if (parts & kBody) {
            auto& rb = e.addComponent<RigidBody>();
            rb.setVelocity({Random::range(-1.5f, 1.5f), Random::range(-1.5f, 1.5f)});
            e.addComponent<CircleCollider>(0.2f).setBounciness(0.5f);
        }
    }
}

void runFrames(benchmark::State& state, int parts) {
    const int n = static_cast<int>(state.range(0));
    Log::setConsoleEnabled(false);
    SceneManager::reset();
    Time::reset();
    Random::seed(7);
    auto renderer = createNullRenderer(1280, 720);
    Screen::setSize(1280, 720);
    SceneManager::registerScene("Bench", [n, parts](Scene& s) { buildScene(s, n, parts); });
    Scene& scene = SceneManager::loadNow("Bench");
    // Let the crowd mix before measuring: contacts come and go at a steady rate then.
    for (int i = 0; i < 120; ++i) SceneManager::frame();
    for (auto _ : state) {
        SceneManager::frame();
        renderer->beginFrame(Color::black());
        RenderSystem::drawScene(&scene, *renderer);
        renderer->endFrame();
    }
    state.counters["entities"] = n;
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (auto* w = scene.findSystem<PhysicsWorld>())
        state.counters["pairs"] = w->touchingPairCount();
    SceneManager::reset();
}

void BM_Frame(benchmark::State& state) {
    runFrames(state, kAll);
}
void BM_FramePooled(benchmark::State& state) {
    runFrames(state, kAll | kPooled);
}
void BM_FrameBehavioursOnly(benchmark::State& state) {
    runFrames(state, kBehaviour);
}
void BM_FrameSpritesOnly(benchmark::State& state) {
    runFrames(state, kSprite);
}
void BM_FrameBodiesOnly(benchmark::State& state) {
    runFrames(state, kBody);
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePooled)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBehavioursOnly)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSpritesOnly)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBodiesOnly)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
