#pragma once
// A texture: an RGBA image kept in memory plus whatever the backend uploaded for it. Backends
// upload on first draw and again whenever version() changes (glyph atlases grow while text is
// typed). Create textures from images; share them with std::shared_ptr (a Sprite holds one).
#include <cstdint>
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

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    /// Process-unique id.
    std::uint64_t id() const { return id_; }

    /// Changes pixels; bump() afterwards so backends upload again.
    Image& mutableImage() { return image_; }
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

private:
    Image image_;
    std::string name_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    mutable BackendSlot slot_;
};

}  // namespace sd
