#include "engine/render/Texture.h"

#include <atomic>
#include <exception>

#include "engine/core/Log.h"

namespace sd {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      name_(std::move(name)),
      id_(nextTextureId++) {}

Texture::~Texture() = default;

void Texture::releaseImage() const {
    if (!reload_ || released_) return;
    image_ = Image();
    released_ = true;
}

void Texture::restore() const {
    released_ = false;
    Image again;
    try {
        again = reload_();
    } catch (const std::exception& e) {
        Log::write("纹理重新载入失败：", name_, " ", e.what());
    }
    // The file changed size under us: keep the size backends were told (a blank picture).
    if (again.width() != width_ || again.height() != height_) again = Image(width_, height_);
    image_ = std::move(again);
}

}  // namespace sd
