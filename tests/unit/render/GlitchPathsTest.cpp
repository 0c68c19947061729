// The analog glitch has two ways to the same picture: textured strips (accelerated renderers)
// and moved pixels (SDL's software renderer). Both are drawn here from one patterned picture
// with the same parameters and compared pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/PostEffect.h"
#include "engine/render/detail/SdlBackend.h"

namespace sd {
namespace {

constexpr int kW = 96, kH = 48;

// Stripes and a ramp: every column and row tells where it came from.
std::vector<std::uint32_t> pattern() {
    std::vector<std::uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t b[4] = {static_cast<std::uint8_t>(x * 2),
                                       static_cast<std::uint8_t>(y * 5),
                                       static_cast<std::uint8_t>((x / 8) % 2 ? 220 : 30), 255};
            std::memcpy(&px[y * kW + x], b, 4);
        }
    return px;
}

std::vector<std::uint32_t> throughStrips(const std::vector<std::uint32_t>& in,
                                         const PostEffect& fx) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* src =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(src, nullptr, in.data(), kW * 4);
    detail::drawAnalogGlitch(r, src, kW, kH, fx);
    std::vector<std::uint32_t> out(kW * kH);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
    SDL_DestroyTexture(src);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

TEST(GlitchPaths, StripsAndPixelsMoveTheSameBandsByTheSameAmounts) {
    const auto in = pattern();
    struct Case {
        const char* name;
        PostEffect::Value jitter, jump, drift;
        float shake;
    };
    const Case cases[] = {
        {"jitter", {0.05f, 0.1f, 0, 0}, {}, {}, 0},
        {"roll", {}, {0.5f, 0.37f, 0, 0}, {}, 0},
        {"drift", {}, {}, {0.06f, 1.2f, 0, 0}, 0},
        {"everything", {0.03f, 0.3f, 0, 0}, {0.2f, 2.6f, 0, 0}, {0.04f, 7.0f, 0, 0}, 0.1f},
    };
    for (const Case& c : cases) {
        PostEffect fx("AnalogGlitch");
        fx.setVector("_ScanLineJitter", c.jitter);
        fx.setVector("_VerticalJump", c.jump);
        fx.setVector("_ColorDrift", c.drift);
        fx.setFloat("_HorizontalShake", c.shake);
        const detail::GlitchFrame g(fx, kW, kH);
        ASSERT_FALSE(g.atRest()) << c.name;
        std::vector<std::uint32_t> pixels(kW * kH);
        detail::glitchPixels(in.data(), pixels.data(), kW, kH, g);
        const auto strips = throughStrips(in, fx);
        // A strip lands on a fractional x that the software renderer may round the other way
        // than the pixels do: a pixel off by one column is the same here (the ramp moves 2 a
        // column; the stripes flip only at their edges).
        auto near = [](std::uint32_t a, std::uint32_t b) {
            std::uint8_t x[4], y[4];
            std::memcpy(x, &a, 4);
            std::memcpy(y, &b, 4);
            for (int k = 0; k < 4; ++k)
                if (std::abs(x[k] - y[k]) > 4) return false;
            return true;
        };
        int same = 0, moved = 0;
        for (int i = 0; i < kW * kH; ++i) {
            same += near(pixels[i], strips[i]);
            moved += !near(pixels[i], in[i]);
        }
        EXPECT_GT(same, kW * kH * 9 / 10) << c.name;
        EXPECT_GT(moved, kW * kH / 10) << c.name << ": the glitch shows";
    }
}

}  // namespace
}  // namespace sd
