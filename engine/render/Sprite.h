#pragma once
// A sprite: a texture (or a rectangle of one), how many of its pixels make one world unit,
// and its pivot. A cheap value to copy (it shares the texture), empty when default-made.
//
// Sprites load by path relative to the art folder (content/art): Sprite::load("ship.svg").
// SVG files are rasterised once, at load, at SpriteLibrary::rasterScale() times their own
// size; the sprite's pixelsPerUnit is scaled to match, so its world size never depends on the
// raster scale. The art is drawn at 100 SVG units per world unit unless a sprite says
// otherwise.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

namespace sd {

class Texture;

struct Sprite {
    std::shared_ptr<const Texture> texture;
    IntRect rect{};             // texture pixels; empty = the whole texture
    float pixelsPerUnit = 100;  // texture pixels per world unit
    Vec2 pivot{0.5f, 0.5f};     // 0..1 of the rect, from the bottom-left (y up)
    std::string name;           // file stem or given name (glyph fonts key on it)

    bool valid() const { return texture != nullptr; }
    explicit operator bool() const { return valid(); }
    /// The used rectangle of the texture (rect, or the whole texture).
    IntRect pixelRect() const;
    /// World units: pixel size / pixelsPerUnit.
    Vec2 worldSize() const;

    /// From the art folder (content/art/<path>); .svg or .png. Cached: the same path gives the
    /// same texture. Throws std::runtime_error naming the file when it is missing or broken.
    static Sprite load(std::string_view artPath);
    /// From any file (absolute, or relative to the content root).
    static Sprite loadFile(const std::filesystem::path& file);
    /// From pixels made in code.
    static Sprite fromImage(Image image, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                            std::string name = {});
    /// A sub-rectangle of this sprite's texture.
    Sprite sub(IntRect pixels, Vec2 pivot = {0.5f, 0.5f}, std::string name = {}) const;
};

/// The cache behind Sprite::load and its raster scale.
class SpriteLibrary {
public:
    /// Pixels rasterised per SVG unit (1 by default). The application sets it from the window
    /// height before scenes load; sprites loaded earlier keep their raster.
    static float rasterScale();
    static void setRasterScale(float scale);
    /// The raster scale for a window this many pixels high: the art is drawn for 1080 lines.
    static float rasterScaleForScreen(int screenHeight) {
        return static_cast<float>(screenHeight) / 1080.0f;
    }
    /// Design resolution of the art: SVG units per world unit (100).
    static constexpr float kSvgUnitsPerWorldUnit = 100.0f;
    /// Drops every cached sprite (tests; textures in use stay alive through their sprites).
    static void clear();
    static int cachedCount();
    /// A folder where rasterised SVG art is kept between runs (keyed by the file's bytes and
    /// the raster scale, so changed art is rasterised again); empty: rasterise every time.
    static void setDiskCache(std::filesystem::path folder);
};

}  // namespace sd
