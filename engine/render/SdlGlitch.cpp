// The analog glitch full-screen effect (PostEffect kind "AnalogGlitch"): the captured picture
// is copied back in horizontal bands, each band displaced by its own noise (scan-line
// jitter), the whole picture rolled vertically (vertical jump) and shaken sideways
// (horizontal shake), with red drawn apart from green and blue (colour drift).
//
// Two ways to the same picture: an accelerated renderer copies the bands as textured strips
// (two additive passes, red and green-blue); SDL's software renderer would blend those strips
// pixel by pixel several times over, so there the pixels are read back once and the bands are
// moved on the CPU, a row at a time, then uploaded and copied once.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/PostEffect.h"
#include "engine/render/detail/SdlBackend.h"

namespace sd::detail {
namespace {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Noise in [0, 1) for a band and the frame's phase.
float noise(std::uint64_t a, std::uint64_t b) {
    return static_cast<float>(mix(a * 0x100000001B3ull ^ mix(b)) >> 40) / 16777216.0f;
}

std::uint64_t bitsOf(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float frac(float v) {
    return v - std::floor(v);
}

}  // namespace

GlitchFrame::GlitchFrame(const PostEffect& fx, int width, int height) : w(width), h(height) {
    jitter = fx.vector("_ScanLineJitter");
    const auto jump = fx.vector("_VerticalJump");
    const float shakeAmount = fx.getFloat("_HorizontalShake");
    const auto drift = fx.vector("_ColorDrift");
    phase = bitsOf(drift[1]) ^ (bitsOf(jump[1]) << 32);
    shake = (noise(phase, 2) - 0.5f) * shakeAmount * w;
    roll = frac(jump[1]) * jump[0] * h;
    driftPx = std::sin(jump[1] + drift[1]) * drift[0] * w;
    jitterOn = jitter[0] > 0.0f && jitter[1] < 1.0f;
    band = std::max(1, h / 240);
}

bool GlitchFrame::atRest() const {
    return !jitterOn && std::fabs(shake) < 0.5f && std::fabs(roll) < 0.5f &&
           std::fabs(driftPx) < 0.5f;
}

float GlitchFrame::bandOffset(int row) const {
    float offset = shake;
    if (jitterOn) {
        const float n = noise(static_cast<std::uint64_t>(row), phase) * 2.0f - 1.0f;
        if (std::fabs(n) > jitter[1]) offset += n * jitter[0] * w;
    }
    return offset;
}

int GlitchFrame::sourceRow(int y) const {
    // The band's first row rolls; the rows of a band follow it (wrapping at the bottom).
    const int y0 = y - y % band;
    int src = static_cast<int>(std::fmod(y0 + roll, static_cast<float>(h)));
    if (src < 0) src += h;
    return (src + (y - y0)) % h;
}

void drawAnalogGlitch(SDL_Renderer* r, SDL_Texture* src, int w, int h, const PostEffect& fx) {
    const GlitchFrame g(fx, w, h);
    if (g.atRest()) {
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, 255, 255, 255);
        SDL_RenderCopy(r, src, nullptr, nullptr);
        return;
    }

    // Black first: the channels are then added back separately.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_ADD);

    auto copyBand = [&](int dstY, int srcY, int rows, float x) {
        // Horizontal wrap: the part pushed off one side comes in on the other.
        for (float dx : {x, x - w, x + w}) {
            if (dx <= -w || dx >= w) continue;
            SDL_Rect s{0, srcY, w, rows};
            SDL_FRect d{dx, static_cast<float>(dstY), static_cast<float>(w),
                        static_cast<float>(rows)};
            SDL_RenderCopyF(r, src, &s, &d);
        }
    };
    for (int y = 0, row = 0; y < h; y += g.band, ++row) {
        const int rows = std::min(g.band, h - y);
        const float offset = g.bandOffset(row);
        const int srcY = g.sourceRow(y);
        const int take = std::min(rows, h - srcY);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0)
                SDL_SetTextureColorMod(src, 255, 0, 0);
            else
                SDL_SetTextureColorMod(src, 0, 255, 255);
            const float x = offset + (pass == 1 ? g.driftPx : 0.0f);
            copyBand(y, srcY, take, x);
            if (take < rows) copyBand(y + take, 0, rows - take, x);
        }
    }
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
}

void glitchPixels(const std::uint32_t* in, std::uint32_t* out, int w, int h, const GlitchFrame& g) {
    // RGBA32 keeps the bytes R, G, B, A in memory order on every machine: the masks are made
    // from bytes, so they pick the same channels whatever the word order.
    auto maskOf = [](std::uint8_t r, std::uint8_t gb, std::uint8_t a) {
        const std::uint8_t bytes[4] = {r, gb, gb, a};
        std::uint32_t m = 0;
        std::memcpy(&m, bytes, sizeof m);
        return m;
    };
    const std::uint32_t red = maskOf(0xFF, 0, 0), greenBlue = maskOf(0, 0xFF, 0),
                        opaque = maskOf(0, 0, 0xFF);
    auto shiftOf = [w](float offset) {
        const int k = static_cast<int>(std::lround(offset)) % w;
        return k < 0 ? k + w : k;  // 0..w-1: the source x is x - k, wrapped
    };
    for (int y = 0, row = 0; y < h; ++y) {
        if (y > 0 && y % g.band == 0) ++row;
        const std::uint32_t* s = in + static_cast<std::size_t>(g.sourceRow(y)) * w;
        std::uint32_t* d = out + static_cast<std::size_t>(y) * w;
        const float offset = g.bandOffset(row);
        const int kr = shiftOf(offset), kg = shiftOf(offset + g.driftPx);
        for (int x = 0; x < w; ++x) {
            const int xr = x - kr < 0 ? x - kr + w : x - kr;
            const int xg = x - kg < 0 ? x - kg + w : x - kg;
            d[x] = (s[xr] & red) | (s[xg] & greenBlue) | opaque;
        }
    }
}

}  // namespace sd::detail
