/*
 * Stores a texture's pixels, as an RGBA image or as alpha bytes, and tracks what changed since the
 * last upload. RGBA pixels may be absent while released_ is set; image(), mutableImage() and
 * copyRgba() bring them back through restore(). Code that edits pixels calls bump() afterwards,
 * which raises version_ and widens changed_ until markUploaded() empties it. totalHeld is a
 * process-wide sum, adjusted where pixels are made, grown or dropped.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

namespace sd {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
std::atomic<std::size_t> totalHeld{0};  // heldPixelBytes()

std::size_t bytesOf(const Image& image) {
    return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}

// Bounding box of both: {2, 2, 3, 3} and {10, 4, 2, 2} give {2, 2, 10, 4}. Empty rectangles are
// handled first, as {0, 0, 0, 0} would otherwise stretch the result to the origin.
IntRect unite(const IntRect& a, const IntRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      name_(std::move(name)),
      id_(nextTextureId++) {
    totalHeld += heldBytes();
}

// Starts in the released state, so the first request for pixels runs `load`. Nothing is added to
// totalHeld here; restore() does that.
Texture::Texture(Deferred, int width, int height, std::function<Image()> load, std::string name)
    : width_(width),
      height_(height),
      reload_(std::move(load)),
      released_(true),
      name_(std::move(name)),
      id_(nextTextureId++) {}

// alpha_ is declared before width_ and height_ and so is initialised first, which is why its size
// comes from the parameters. Negative sizes count as 0.
Texture::Texture(Coverage, int width, int height, std::string name)
    : alpha_(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height))),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      coverage_(true),
      name_(std::move(name)),
      id_(nextTextureId++) {
    totalHeld += heldBytes();
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::function<Image()> load,
                                           std::string name) {
    return std::make_shared<Texture>(Deferred{}, width, height, std::move(load), std::move(name));
}

std::shared_ptr<Texture> Texture::coverage(int width, int height, std::string name) {
    return std::make_shared<Texture>(Coverage{}, width, height, std::move(name));
}

Texture::~Texture() {
    totalHeld -= heldBytes();
}

std::size_t Texture::heldBytes() const {
    return coverage_ ? alpha_.size() : bytesOf(image_);
}

std::size_t Texture::heldPixelBytes() {
    return totalHeld;
}

const Image& Texture::image() const {
    if (coverage_) throw std::logic_error(name_ + ": a coverage texture has no RGBA image");
    if (released_) restore();
    return image_;
}

Image& Texture::mutableImage() {
    if (coverage_) throw std::logic_error(name_ + ": a coverage texture has no RGBA image");
    if (released_) restore();
    // Without a reload function releaseImage() does nothing, so edited pixels cannot be swapped
    // for the originals.
    reload_ = nullptr;
    return image_;
}

void Texture::releaseImage() const {
    if (!reload_ || released_) return;
    // Must come before image_ is emptied, because heldBytes() measures the image.
    totalHeld -= heldBytes();
    image_ = Image();
    released_ = true;
}

void Texture::restore() const {
    released_ = false;
    Image again;
    // A failed load is logged and leaves `again` as it was built, so the size check below replaces
    // it with a width_ x height_ picture.
    try {
        again = reload_();
    } catch (const std::exception& e) {
        Log::write("纹理重新载入失败：", name_, " ", e.what());
    }
    // The file changed size under us: keep the size backends were told (a blank picture).
    if (again.width() != width_ || again.height() != height_) again = Image(width_, height_);
    image_ = std::move(again);
    totalHeld += heldBytes();
}

// y is not range-checked. The pointer lasts only until growCoverage(), whose resize may move the
// bytes.
std::uint8_t* Texture::coverageRow(int y) {
    if (!coverage_) throw std::logic_error(name_ + ": not a coverage texture");
    return alpha_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

void Texture::growCoverage(int height) {
    if (!coverage_) throw std::logic_error(name_ + ": not a coverage texture");
    if (height <= height_) return;
    totalHeld -= heldBytes();
    // The width stays the same, so every old row keeps its offset and the zeros are simply
    // appended.
    alpha_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height), 0);
    height_ = height;
    totalHeld += heldBytes();
    bump();
}

void Texture::copyRgba(const IntRect& rect, std::uint8_t* out, int pitch) const {
    // Clips to the texture. `out` starts at the clipped corner: {-2, 0, 6, 1} writes four pixels,
    // beginning with x = 0.
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width_, rect.x + rect.w), y1 = std::min(height_, rect.y + rect.h);
    if (x1 <= x0 || y1 <= y0) return;
    if (!coverage_) {
        const Image& img = image();
        for (int y = y0; y < y1; ++y)
            std::copy_n(img.data() + (static_cast<std::size_t>(y) * width_ + x0) * 4,
                        static_cast<std::size_t>(x1 - x0) * 4,
                        out + static_cast<std::size_t>(y - y0) * pitch);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* a = alpha_.data() + static_cast<std::size_t>(y) * width_;
        std::uint8_t* o = out + static_cast<std::size_t>(y - y0) * pitch;
        for (int x = x0; x < x1; ++x, o += 4) {
            o[0] = o[1] = o[2] = 255;
            o[3] = a[x];
        }
    }
}

void Texture::bump() {
    ++version_;
    changed_ = {0, 0, width_, height_};
}

void Texture::bump(const IntRect& changed) {
    ++version_;
    // Adds to the pending rectangle, since several changes may come before one upload.
    changed_ = unite(changed_, changed);
}

void Texture::markUploaded() const {
    uploadedVersion_ = version_;
    changed_ = {};
}

}  // namespace sd
