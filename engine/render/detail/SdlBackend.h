#pragma once
// Engine-internal access to the SDL objects behind an SDL renderer (the application's event
// loop needs the window). Only forward declarations here: SDL stays in .cpp files.
#include <array>
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sd {
class Renderer;
class PostEffect;
}  // namespace sd

namespace sd::detail {

/// The window of an SDL window renderer, else nullptr.
SDL_Window* sdlWindowOf(Renderer& renderer);
/// Draws `source` (the captured picture, w x h pixels) onto the current target through the
/// analog glitch (see PostEffect.h); a plain copy when the parameters are all at rest.
void drawAnalogGlitch(SDL_Renderer* renderer, SDL_Texture* source, int w, int h,
                      const PostEffect& effect);

/// One frame of the analog glitch worked out from the effect's parameters for a w x h
/// picture: both ways of drawing it (strips on an accelerated renderer, pixels on the
/// software one) move the same bands by the same amounts.
struct GlitchFrame {
    GlitchFrame(const PostEffect& effect, int w, int h);
    /// Nothing moves: the picture is copied as it is.
    bool atRest() const;
    /// Pixels band `row` moves right (shake plus its jitter; may be negative).
    float bandOffset(int row) const;
    /// The captured row drawn at row y (the vertical jump's roll).
    int sourceRow(int y) const;

    int w = 0, h = 0;
    int band = 1;       // rows per band
    float shake = 0;    // pixels, the whole picture
    float roll = 0;     // rows the picture rolls up
    float driftPx = 0;  // pixels green and blue sit right of red
    bool jitterOn = false;
    std::array<float, 4> jitter{};
    std::uint64_t phase = 0;
};

/// The glitch on RGBA32 pixels: `out` (w x h, not `in`) gets the moved bands, red from one
/// place and green and blue from another, opaque.
void glitchPixels(const std::uint32_t* in, std::uint32_t* out, int w, int h, const GlitchFrame& g);

}  // namespace sd::detail
