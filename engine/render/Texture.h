#pragma once
// A texture: an image kept in memory plus whatever the backend uploaded for it. Backends upload
// on first draw and again whenever version() changes; a change that says which rectangle it
// touched (glyph atlases gaining a glyph) is uploaded alone. Create textures from images; share
// them with std::shared_ptr (a Sprite holds one).
//
// Two kinds of pixels:
// - RGBA (an Image): art and pictures made in code. Art loaded from files can let its pixels
//   go once a window's renderer has its own copy, and make them again from the file when
//   another renderer asks.
// - coverage: white with one byte of alpha per pixel (glyph atlases), a quarter of the memory
//   of the same picture in RGBA. Backends are given it as white RGBA (copyRgba).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace sd {

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(Image image, std::string name = {}) {
        return std::make_shared<Texture>(std::move(image), std::move(name));
    }
    /// A texture of a known size whose pixels are made by `load` when something first asks
    /// for them (a renderer's upload): art that is loaded but never drawn, or drawn only by
    /// the null renderer, holds no pixels at all. `load` is also its reload function.
    static std::shared_ptr<Texture> deferred(int width, int height, std::function<Image()> load,
                                             std::string name = {});
    /// A coverage texture, all transparent.
    static std::shared_ptr<Texture> coverage(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool isCoverage() const { return coverage_; }
    /// The pixels of an RGBA texture; made again by the reload function after releaseImage().
    /// A coverage texture has none (std::logic_error): read it with copyRgba.
    const Image& image() const;
    /// Process-unique id.
    std::uint64_t id() const { return id_; }

    /// Changes the pixels of an RGBA texture; bump() afterwards so backends upload again. The
    /// texture's pixels are then its own: it can no longer be released and made again.
    Image& mutableImage();
    /// How to make the same pixels again (from the file they came from). A texture that has
    /// one may drop its pixels once a backend holds a copy of its own.
    void setReload(std::function<Image()> reload) { reload_ = std::move(reload); }
    /// Frees the pixels when they can be made again (a window renderer calls it after an
    /// upload: the picture then lives in the graphics driver only).
    void releaseImage() const;
    bool imageReleased() const { return released_; }

    /// Row y of a coverage texture: width() bytes of alpha. bump(rect) what was written.
    std::uint8_t* coverageRow(int y);
    /// Makes a coverage texture `height` rows tall (never shorter); the new rows are
    /// transparent and what was there keeps its place. Backends make their copy again.
    void growCoverage(int height);

    /// Writes `rect` (inside the texture) as RGBA rows `pitch` bytes apart: what a backend
    /// uploads. A released RGBA texture makes its pixels again first.
    void copyRgba(const IntRect& rect, std::uint8_t* out, int pitch) const;

    /// Bytes of pixels every texture of the process holds in memory now (memory figures).
    static std::size_t heldPixelBytes();

    /// Everything changed: backends upload the whole picture again.
    void bump();
    /// Only `changed` changed: a backend whose copy is the last one uploaded updates just it.
    void bump(const IntRect& changed);
    std::uint32_t version() const { return version_; }
    /// The version the last upload was of, and the rectangle changed since then (the whole
    /// picture when a change did not say). A backend calls markUploaded() after an upload.
    std::uint32_t uploadedVersion() const { return uploadedVersion_; }
    IntRect changedSinceUpload() const { return changed_; }
    void markUploaded() const;

    /// Backend data attached to this texture (engine-internal: one slot, owned by whichever
    /// renderer used it last; a renderer that goes away leaves a harmless empty handle).
    struct BackendSlot {
        std::uint64_t owner = 0;  // id of the renderer that made `handle`
        std::uint32_t version = 0;
        std::shared_ptr<void> handle;
    };
    BackendSlot& backendSlot() const { return slot_; }

    struct Deferred {};  // deferred()'s constructor; use deferred()
    Texture(Deferred, int width, int height, std::function<Image()> load, std::string name);
    struct Coverage {};  // coverage()'s constructor; use coverage()
    Texture(Coverage, int width, int height, std::string name);

private:
    void restore() const;
    std::size_t heldBytes() const;

    mutable Image image_;
    std::vector<std::uint8_t> alpha_;  // a coverage texture's pixels
    int width_, height_;
    bool coverage_ = false;
    std::function<Image()> reload_;
    mutable bool released_ = false;
    std::string name_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    mutable std::uint32_t uploadedVersion_ = 0;
    mutable IntRect changed_{};
    mutable BackendSlot slot_;
};

}  // namespace sd
