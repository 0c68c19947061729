/*
 * Reads PNG, SVG and other pictures into a tightly packed RGBA byte buffer, gives bounds-checked
 * access to its pixels and writes it back out as PNG. Both file loaders read the whole file into
 * memory first; SVG text goes through rasteriseSvg, other bytes through IMG_Load_RW, and both end
 * in fromSurface, which converts the format and frees the surface. Load errors are thrown with the
 * name in front, while savePng logs a failure and returns false.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace sd {
namespace {

// Copies any SDL surface into an Image (RGBA bytes) and frees it.
Image fromSurface(SDL_Surface* surface, const std::string& name) {
    // Loaders pass the decoder's result straight in, so a failed decode arrives here as null and
    // becomes the exception.
    if (!surface) throw std::runtime_error(name + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) throw std::runtime_error(name + ": " + SDL_GetError());
    Image out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because an SDL surface may pad its rows (pitch above w * 4), while Image
    // rows have no padding.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, out.data() + y * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // Widened to size_t before multiplying so a large picture does not overflow int. Negative
    // sizes were clamped to 0, which leaves an empty buffer and skips the fill loop.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::uint8_t px[4] = {fill.r8(), fill.g8(), fill.b8(), fill.a8()};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Four bytes per pixel: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r8();
    p[1] = c.g8();
    p[2] = c.b8();
    p[3] = c.a8();
}

// Bytes 255, 128, 0, 255 give 0xFF8000FF. Outside the image the result is 0, the same as for a
// transparent black pixel.
std::uint32_t Image::rgba(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void Image::bleedEdges(int passes) {
    if (empty()) return;
    // Each pass reads pixels_ and writes next, so colour spreads exactly one pixel per pass
    // whatever the scan order. Writing in place would smear it along the scan.
    std::vector<std::uint8_t> next = pixels_;
    for (int pass = 0; pass < passes; ++pass) {
        bool changed = false;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                // Only pixels with alpha 0 are recoloured, and their alpha stays 0, so the visible
                // picture does not change.
                if (pixels_[i + 3] != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        std::size_t j = (static_cast<std::size_t>(ny) * width_ + nx) * 4;
                        // Visible neighbours, or ones an earlier pass already coloured.
                        if (pixels_[j + 3] == 0 &&
                            (pixels_[j] | pixels_[j + 1] | pixels_[j + 2]) == 0)
                            continue;
                        // Plain average of the coloured pixels in the 3x3 block: reds of 200 and
                        // 100 give 150.
                        r += pixels_[j];
                        g += pixels_[j + 1];
                        b += pixels_[j + 2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                next[i] = static_cast<std::uint8_t>(r / n);
                next[i + 1] = static_cast<std::uint8_t>(g / n);
                next[i + 2] = static_cast<std::uint8_t>(b / n);
                changed = true;
            }
        }
        pixels_ = next;
        // No transparent pixel had a coloured neighbour, so further passes would find none either.
        if (!changed) break;
    }
}

Image Image::loadFile(const std::filesystem::path& path) {
    std::string bytes = readFile(path);
    if (path.extension() == ".svg") return rasteriseSvg(bytes, 1.0f, path.string());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream. The stream reads bytes in place, so the string has
    // to live until decoding ends.
    return fromSurface(IMG_Load_RW(rw, 1), path.string());
}

Image Image::loadSvg(const std::filesystem::path& path, float scale) {
    return rasteriseSvg(readFile(path), scale, path.string());
}

Image Image::rasteriseSvg(const std::string& svgText, float scale, const std::string& name) {
    // First at its own size to learn it, then (when scaled) at the size wanted: nanosvg
    // scales the vector picture, so the raster stays sharp.
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    // The SVG loaders leave the stream open, so it is closed by hand here and a new one is opened
    // for the second pass.
    SDL_Surface* natural = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!natural) throw std::runtime_error(name + ": not a readable SVG (" + IMG_GetError() + ")");
    if (natural->w <= 0 || natural->h <= 0) {
        SDL_FreeSurface(natural);
        throw std::runtime_error(name + ": SVG has no size (width/height or viewBox)");
    }
    if (std::fabs(scale - 1.0f) < 1e-4f) return fromSurface(natural, name);
    // Rounded to the nearest pixel and at least 1, so a tiny scale still gives an image: 33 wide
    // at 0.5 is 16.5, which becomes 17.
    int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
    SDL_FreeSurface(natural);
    rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return fromSurface(sized, name);
}

bool Image::savePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::write("截图失败：空图像 ", path.string());
        return false;
    }
    // With an error code create_directories does not throw; if the folder could not be made,
    // IMG_SavePNG fails below and that is logged.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The surface borrows pixels_ without copying, and SDL_FreeSurface leaves that memory alone.
    // The const_cast is there because SDL takes a non-const pointer; saving only reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::write("截图失败：", path.string(), " ", SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::write("截图失败：", path.string(), " ", IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace sd
