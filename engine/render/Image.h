#pragma once
// An RGBA image in memory (8 bits per channel, straight alpha, rows top to bottom): what
// textures are made of, what screenshots produce, and what tests inspect pixel by pixel.
// Loading and saving go through SDL2_image (PNG in and out, SVG rasterised at a chosen size).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace sd {

class Image {
public:
    Image() = default;
    /// A w x h image filled with `fill`.
    Image(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    /// Bytes R, G, B, A per pixel, row after row (pitch = width * 4).
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    /// The four bytes of one pixel packed as 0xRRGGBBAA (tests compare these).
    std::uint32_t rgba(int x, int y) const;

    /// Gives fully transparent pixels the colour of their visible neighbours so that linear
    /// filtering of a scaled or rotated sprite shows no dark fringe.
    void bleedEdges(int passes = 2);

    /// Loads a PNG (or any format SDL2_image reads). Throws std::runtime_error naming the file.
    static Image loadFile(const std::filesystem::path& path);
    /// Rasterises an SVG file at `scale` times its own size (width/height or viewBox).
    /// Throws std::runtime_error naming the file.
    static Image loadSvg(const std::filesystem::path& path, float scale = 1.0f);
    /// Same from SVG text in memory (`name` is used in error messages).
    static Image rasteriseSvg(const std::string& svgText, float scale = 1.0f,
                              const std::string& name = "<svg>");
    /// Writes a PNG; false (and a log line) when the file cannot be written.
    bool savePng(const std::filesystem::path& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace sd
