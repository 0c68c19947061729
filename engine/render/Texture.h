#pragma once
// A texture: an RGBA image kept in memory plus whatever the backend uploaded for it. Backends
// upload on first draw and again whenever version() changes (glyph atlases grow while text is
// typed). Create textures from images; share them with std::shared_ptr (a Sprite holds one).
// Art loaded from files can let its pixels go once a window's renderer has its own copy, and
// make them again from the file when another renderer asks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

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

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    /// The pixels; made again by the reload function after releaseImage().
    const Image& image() const {
        if (released_) restore();
        return image_;
    }
    /// Process-unique id.
    std::uint64_t id() const { return id_; }

    /// Changes pixels; bump() afterwards so backends upload again. The texture's pixels are
    /// then its own: it can no longer be released and made again.
    Image& mutableImage() {
        if (released_) restore();
        reload_ = nullptr;
        return image_;
    }
    /// How to make the same pixels again (from the file they came from). A texture that has
    /// one may drop its pixels once a backend holds a copy of its own.
    void setReload(std::function<Image()> reload) { reload_ = std::move(reload); }
    /// Frees the pixels when they can be made again (a window renderer calls it after an
    /// upload: the picture then lives in the graphics driver only).
    void releaseImage() const;
    bool imageReleased() const { return released_; }
    /// Bytes of pixels every texture of the process holds in memory now (memory figures).
    static std::size_t heldPixelBytes();
    void bump() { ++version_; }
    std::uint32_t version() const { return version_; }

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

private:
    void restore() const;

    mutable Image image_;
    int width_, height_;
    std::function<Image()> reload_;
    mutable bool released_ = false;
    std::string name_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    mutable BackendSlot slot_;
};

}  // namespace sd
