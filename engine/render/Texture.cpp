#include "engine/render/Texture.h"

#include <atomic>
#include <exception>

#include "engine/core/Log.h"

namespace sd {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
std::atomic<std::size_t> heldBytes{0};

std::size_t bytesOf(const Image& image) {
    return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}
}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      name_(std::move(name)),
      id_(nextTextureId++) {
    heldBytes += bytesOf(image_);
}

Texture::Texture(Deferred, int width, int height, std::function<Image()> load, std::string name)
    : width_(width),
      height_(height),
      reload_(std::move(load)),
      released_(true),
      name_(std::move(name)),
      id_(nextTextureId++) {
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::function<Image()> load,
                                           std::string name) {
    return std::make_shared<Texture>(Deferred{}, width, height, std::move(load), std::move(name));
}

Texture::~Texture() {
    heldBytes -= bytesOf(image_);
}

std::size_t Texture::heldPixelBytes() {
    return heldBytes;
}

void Texture::releaseImage() const {
    if (!reload_ || released_) return;
    heldBytes -= bytesOf(image_);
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
    heldBytes += bytesOf(image_);
}

}  // namespace sd
