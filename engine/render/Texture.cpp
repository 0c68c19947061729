#include "engine/render/Texture.h"

#include <atomic>

namespace sd {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++) {}

Texture::~Texture() = default;

}  // namespace sd
