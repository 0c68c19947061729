// The analog glitch full-screen effect (PostEffect kind "AnalogGlitch"): the captured picture
// is copied back in horizontal bands, each band displaced by its own noise (scan-line
// jitter), the whole picture rolled vertically (vertical jump) and shaken sideways
// (horizontal shake), with red drawn apart from green and blue (colour drift).
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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

void drawAnalogGlitch(SDL_Renderer* r, SDL_Texture* src, int w, int h, const PostEffect& fx) {
    const auto jitter = fx.vector("_ScanLineJitter");
    const auto jump = fx.vector("_VerticalJump");
    const float shakeAmount = fx.getFloat("_HorizontalShake");
    const auto drift = fx.vector("_ColorDrift");

    const std::uint64_t phase = bitsOf(drift[1]) ^ (bitsOf(jump[1]) << 32);
    const float shake = (noise(phase, 2) - 0.5f) * shakeAmount * w;
    const float roll = frac(jump[1]) * jump[0] * h;
    const float driftPx = std::sin(jump[1] + drift[1]) * drift[0] * w;
    const bool jitterOn = jitter[0] > 0.0f && jitter[1] < 1.0f;

    if (!jitterOn && std::fabs(shake) < 0.5f && std::fabs(roll) < 0.5f &&
        std::fabs(driftPx) < 0.5f) {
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

    const int band = std::max(1, h / 240);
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
    for (int y = 0, row = 0; y < h; y += band, ++row) {
        const int rows = std::min(band, h - y);
        float offset = shake;
        if (jitterOn) {
            float n = noise(static_cast<std::uint64_t>(row), phase) * 2.0f - 1.0f;
            if (std::fabs(n) > jitter[1]) offset += n * jitter[0] * w;
        }
        int srcY = static_cast<int>(std::fmod(y + roll, static_cast<float>(h)));
        if (srcY < 0) srcY += h;
        const int take = std::min(rows, h - srcY);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0)
                SDL_SetTextureColorMod(src, 255, 0, 0);
            else
                SDL_SetTextureColorMod(src, 0, 255, 255);
            const float x = offset + (pass == 1 ? driftPx : 0.0f);
            copyBand(y, srcY, take, x);
            if (take < rows) copyBand(y + take, 0, rows - take, x);
        }
    }
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
}

}  // namespace sd::detail
