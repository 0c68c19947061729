/*
 * Turns image files into sprites that share textures, with one cache for the whole process in
 * front of the disk. A load resolves the path, looks up its normalised form and, on a miss,
 * decodes or rasterises the file with the mutex released before storing the result. File-backed
 * textures also get a callback that can rebuild their pixels later. Sprites made from pixels in
 * code bypass the cache.
 */
#include "engine/render/Sprite.h"

#include <map>
#include <mutex>

#include "engine/render/AssetPaths.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RasterCache.h"

namespace sd {
namespace {

struct Library {
    std::mutex mutex;
    std::map<std::string, Sprite, std::less<>> cache;
    float rasterScale = 1.0f;
};
Library& lib() {
    static Library l;
    return l;
}

// SVG art keeps no pixels until a renderer asks for them when the raster cache holds them: a
// cache entry is read back in a fraction of a millisecond, and art the null renderer "draws"
// (headless runs) or that is loaded for a screen not shown yet costs no memory.
std::shared_ptr<Texture> svgTexture(const std::filesystem::path& file, float rasterScale) {
    detail::RasterCache::Raster r = detail::RasterCache::find(file, rasterScale);  // bled already
    // Captures copies, not references, because the texture may call this after svgTexture has
    // returned. If the cache entry cannot be read by then, the SVG is rasterised again.
    auto again = [file, rasterScale, entry = r.entry, key = r.key] {
        Image img;
        if (!entry.empty() && detail::RasterCache::read(entry, key, img)) return img;
        return detail::RasterCache::svg(file, rasterScale);
    };
    if (r.image.empty())
        return Texture::deferred(r.width, r.height, again, file.filename().string());
    auto texture = Texture::create(std::move(r.image), file.filename().string());
    texture->setReload(again);
    return texture;
}

Sprite loadUncached(const std::filesystem::path& file, float rasterScale) {
    const bool svg = file.extension() == ".svg";
    Sprite s;
    s.name = file.stem().string();
    if (svg) {
        s.texture = svgTexture(file, rasterScale);
    } else {
        Image image = Image::loadFile(file);
        image.bleedEdges();
        auto texture = Texture::create(std::move(image), file.filename().string());
        texture->setReload([file] {
            Image again = Image::loadFile(file);
            again.bleedEdges();
            return again;
        });
        s.texture = std::move(texture);
    }
    // A 200-unit-wide SVG at scale 1.5 becomes 300 pixels at 150 per unit, still 2 world units.
    // Other images are not rescaled and stay at 100.
    s.pixelsPerUnit = svg ? SpriteLibrary::kSvgUnitsPerWorldUnit * rasterScale
                          : SpriteLibrary::kSvgUnitsPerWorldUnit;
    return s;
}

}  // namespace

IntRect Sprite::pixelRect() const {
    if (!rect.empty() || !texture) return rect;
    return {0, 0, texture->width(), texture->height()};
}

Vec2 Sprite::worldSize() const {
    IntRect r = pixelRect();
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return {r.w / ppu, r.h / ppu};
}

Sprite Sprite::load(std::string_view artPath) {
    return loadFile(AssetPaths::art(artPath));
}

Sprite Sprite::loadFile(const std::filesystem::path& file) {
    std::filesystem::path full = file.is_absolute() ? file : AssetPaths::contentRoot() / file;
    // Normalising only the spelling lets art/x/../ship.svg and art/ship.svg share an entry;
    // symbolic links are not resolved.
    std::string key = full.lexically_normal().string();
    auto& l = lib();
    {
        std::lock_guard lock(l.mutex);
        if (auto it = l.cache.find(key); it != l.cache.end()) return it->second;
    }
    // rasterScale() locks the same non-recursive mutex, so the lookup's lock must be released
    // before this call.
    Sprite s = loadUncached(full, SpriteLibrary::rasterScale());
    std::lock_guard lock(l.mutex);
    // Two threads may both miss and load the same file; emplace then keeps the first entry and
    // both callers get that texture.
    return l.cache.emplace(key, std::move(s)).first->second;
}

Sprite Sprite::fromImage(Image image, float pixelsPerUnit, Vec2 pivot, std::string name) {
    Sprite s;
    s.texture = Texture::create(std::move(image), name);
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    s.name = std::move(name);
    return s;
}

// The rectangle is in texture pixels, not relative to this sprite's own rect, and an empty one
// selects the whole texture.
Sprite Sprite::sub(IntRect pixels, Vec2 pivot_, std::string name_) const {
    Sprite s = *this;
    s.rect = pixels;
    s.pivot = pivot_;
    s.name = name_.empty() ? name : std::move(name_);
    return s;
}

float SpriteLibrary::rasterScale() {
    std::lock_guard lock(lib().mutex);
    return lib().rasterScale;
}

void SpriteLibrary::setRasterScale(float scale) {
    std::lock_guard lock(lib().mutex);
    // Limits the scale to 0.1..8: a 54-line window asks for 0.05 and gets 0.1.
    lib().rasterScale = scale < 0.1f ? 0.1f : (scale > 8.0f ? 8.0f : scale);
}

// The raster scale is not part of the cache key, so art already cached takes a new scale only when
// loaded again after this.
void SpriteLibrary::clear() {
    std::lock_guard lock(lib().mutex);
    lib().cache.clear();
}

void SpriteLibrary::setDiskCache(std::filesystem::path folder) {
    detail::RasterCache::setFolder(std::move(folder));
}

int SpriteLibrary::cachedCount() {
    std::lock_guard lock(lib().mutex);
    return static_cast<int>(lib().cache.size());
}

}  // namespace sd
