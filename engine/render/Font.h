#pragma once
// A TrueType/OpenType font (SDL2_ttf) with its glyph cache. Glyphs are rasterised once per
// (character, size step, bold) into atlas textures, white with alpha, and tinted when drawn,
// so text that changes every frame (typing) costs a few hash look-ups per character.
// Sizes are pixels; they are rounded up to a step (exact up to 24 px, then coarser) and the
// glyph is scaled down to the size asked for, so an animated size does not fill the cache.
//
// Works without any video driver (measuring in the null backend, tests).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace sd {

class Texture;

class Font {
public:
    /// One glyph at the size asked for.
    struct Glyph {
        const Texture* texture = nullptr;  // atlas page; nullptr for blank glyphs (space)
        IntRect source{};                  // atlas pixels
        float offsetX = 0;                 // pixels from the pen position to the image's left edge
        float offsetY = 0;  // pixels from the baseline down to the image's top (negative: up)
        float width = 0;    // pixels of the drawn image
        float height = 0;
        float advance = 0;     // pixels the pen moves
        bool provided = true;  // false when the font has no such character
    };
    struct Metrics {
        float ascent = 0;      // pixels above the baseline
        float descent = 0;     // pixels below the baseline (positive)
        float lineHeight = 0;  // pixels from one baseline to the next
    };

    /// Opens a font file; `face` picks a face of a collection (.ttc). Cached by path and face.
    /// Throws std::runtime_error naming the file.
    static std::shared_ptr<Font> load(const std::filesystem::path& file, int face = 0);
    /// The game's CJK font: the configured one, else the first fallback that exists
    /// (WenQuanYi Micro Hei face 0, Noto Sans CJK face 2). Throws listing what was tried.
    static std::shared_ptr<Font> defaultFont();
    /// The setting behind defaultFont (empty path: fallbacks only).
    static void setDefaultFontPath(std::filesystem::path file, int face = 0);
    struct Candidate {
        std::filesystem::path file;
        int face = 0;
    };
    /// The places defaultFont tries, in order.
    static std::vector<Candidate> defaultCandidates();
    /// Closes every font (before SDL shuts down; textures given out stay valid memory).
    static void closeAll();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& file() const;
    int face() const;

    Metrics metrics(float sizePx) const;
    /// The glyph of `c` at `sizePx` (rasterised and cached on first use).
    Glyph glyph(char32_t c, float sizePx, bool bold = false) const;
    /// How far the pen moves after `c`: the font's metrics only, no glyph image is made
    /// (measuring text for a layout rasterises nothing).
    float advance(char32_t c, float sizePx, bool bold = false) const;
    /// The size step a size is rasterised at.
    static int rasterSize(float sizePx);
    /// Glyph images cached so far, and atlas pages made.
    int cachedGlyphs() const;
    int atlasPages() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd
