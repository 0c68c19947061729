// Cost of the tween engine per frame with many active tweens, and of making tweens (bullets,
// pickups and UI make them by the hundreds). Also counts heap allocations per frame, which
// should be zero while tweens only run.
//
//     ./build/bench/bench_tween_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {
// Counts calls to operator new across the whole process and is not lowered by frees. Relaxed order
// is enough, since no other data depends on the count.
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions (malloc underneath; GCC cannot
// tell that the pair matches).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both delete forms must call free, because the memory comes from malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sd;

enum class Kind { Move, Shake, Sequence, Typing };

// Each entity gets one endless tween or sequence, so the load stays constant while it is measured.
// The builder captures n and kind by value because the scene manager keeps it beyond this call.
// The returned scene is valid until the next reset.
Scene& makeScene(int n, Kind kind) {
    SceneManager::reset();
    Time::reset();
    SceneManager::registerScene("Bench", [n, kind](Scene& s) {
        for (int i = 0; i < n; ++i) {
            Entity& e = s.createEntity("e" + std::to_string(i));
            switch (kind) {
                case Kind::Move:
                    Tweens::move(e, {5, 5, 0}, 1.0f).setLoops(-1, LoopType::Yoyo);
                    break;
                case Kind::Shake:
                    Tweens::shakePosition(e, {.duration = 0.5f, .strength = {1, 1, 0}})
                        .setLoops(-1);
                    break;
                // One loop lasts 0.5 s: move and scale side by side, the callback, then the move
                // back.
                case Kind::Sequence: {
                    Sequence q = Tweens::sequence(e);
                    q.append(Tweens::moveX(e, 3, 0.25f))
                        .join(Tweens::scale(e, 2.0f, 0.25f))
                        .appendCallback([] {})
                        .append(Tweens::moveX(e, 0, 0.25f))
                        .setLoops(-1);
                    break;
                }
                case Kind::Typing:
                    Tweens::typeText(
                        e, [](const std::string&) {},
                        "<color=#ff0000>警告</color>：检测到陨石群，请注意规避", 2.0f)
                        .setLoops(-1);
                    break;
            }
        }
    });
    return SceneManager::loadNow("Bench");
}

void runFrames(benchmark::State& state, Kind kind) {
    Log::setConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    Scene& scene = makeScene(n, kind);
    TweenSystem& tweens = scene.system<TweenSystem>();
    for (int i = 0; i < 5; ++i) SceneManager::frame();  // warm up: start values, buffers
    long frames = 0;
    // Read after the warm-up, so that allocations from building the scene and filling buffers stay
    // out of the figure.
    const long before = allocations.load();
    for (auto _ : state) {
        // Steps the tween system alone by a fixed 1/60 s, which keeps the rest of the scene's
        // frame out of the timing.
        tweens.postUpdate(1.0f / 60.0f);
        ++frames;
    }
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    // Rate plus invert gives elapsed time divided by frames * n: 600 frames of 1000 tweens in
    // 0.012 s come to 20 ns. For sequences n counts whole sequences, not the tweens inside them.
    state.counters["ns/tween"] = benchmark::Counter(
        static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The scene and tweens references above are dead after this, so the counters have to be filled
    // in first.
    SceneManager::reset();
}

void BM_MoveFrame(benchmark::State& s) {
    runFrames(s, Kind::Move);
}
void BM_ShakeFrame(benchmark::State& s) {
    runFrames(s, Kind::Shake);
}
void BM_SequenceFrame(benchmark::State& s) {
    runFrames(s, Kind::Sequence);
}
void BM_TypingFrame(benchmark::State& s) {
    runFrames(s, Kind::Typing);
}

// A frame in which 100 short tweens are made and 100 finish (bullets' and pickups' churn).
void BM_MakeAndFinish(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    // The 1000 endless moves are a background load that the short tweens are added to.
    Scene& scene = makeScene(1000, Kind::Move);
    std::vector<Entity*> targets;
    for (Entity* e : scene.roots()) targets.push_back(e);
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // The index carries on across frames, so with 1000 targets an entity gets a new scale
            // tween every 10 frames. At 60 frames per second 0.05 s is about 3 frames, so the
            // previous one has ended by then.
            Entity& e = *targets[next++ % targets.size()];
            Tweens::scale(e, 1.5f, 0.05f).onComplete([] {});
        }
        // A full scene frame runs here, so this time includes more than the tween system and does
        // not compare directly with the benchmarks above.
        SceneManager::frame();
    }
    state.counters["made/frame"] = 100;
    SceneManager::reset();
}

// Arg is the entity count that runFrames reads through state.range(0).
BENCHMARK(BM_MoveFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShakeFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
