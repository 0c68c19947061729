// What the full-screen glitch costs a frame on SDL's software renderer (the slowest path the
// game draws on): a picture of a few hundred quads drawn plain, through the pass at rest (a
// capture and one copy), and through a full glitch (jitter 1, a rolling picture, shake and
// colour drift). Run by hand: build/bench/bench_glitch_pass
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

enum Mode { kPlain, kAtRest, kFull };

void glitchFrame(benchmark::State& state) {
    sd::SdlRendererConfig cfg;
    cfg.target = sd::SdlRendererConfig::Target::Surface;
    cfg.width = static_cast<int>(state.range(0));
    cfg.height = static_cast<int>(state.range(1));
    const Mode mode = static_cast<Mode>(state.range(2));
    auto r = sd::createSdlRenderer(cfg);
    auto tex = sd::Texture::create(sd::Image(32, 32, sd::Color(0.24f, 0.88f, 1.0f, 1.0f)));
    sd::PostEffect fx("AnalogGlitch");
    float phase = 0;
    for (auto _ : state) {
        phase += 0.016f;
        if (mode == kFull) {
            fx.setVector("_ScanLineJitter", {0.052f, 0.0f, 0, 0});
            fx.setVector("_VerticalJump", {0.04f, phase * 0.45f, 0, 0});
            fx.setFloat("_HorizontalShake", 0.006f);
            fx.setVector("_ColorDrift", {0.012f, phase * 606.11f, 0, 0});
        }
        r->beginFrame(sd::Color::rgb8(7, 11, 26));
        if (mode != kPlain) r->beginPostEffect();
        for (int i = 0; i < 300; ++i) {
            sd::QuadDraw q;
            q.texture = tex.get();
            q.position = {static_cast<float>((i * 37) % cfg.width),
                          static_cast<float>((i * 53) % cfg.height)};
            q.size = {40, 40};
            q.angle = static_cast<float>(i * 7);
            r->drawQuad(q);
        }
        if (mode != kPlain) r->endPostEffect(fx);
        r->endFrame();
    }
}

}  // namespace

BENCHMARK(glitchFrame)
    ->ArgNames({"w", "h", "mode"})
    ->Args({1280, 720, kPlain})
    ->Args({1280, 720, kAtRest})
    ->Args({1280, 720, kFull})
    ->Args({2340, 1080, kPlain})
    ->Args({2340, 1080, kFull})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
