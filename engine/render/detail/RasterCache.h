#pragma once
// Rasterised SVG art kept on disk, so that a start after the first one reads pixels instead of
// rasterising vectors (the largest part of loading the game scene). An entry is keyed by a
// hash of the SVG file's bytes and the raster scale, so changed art or another window height
// makes a new entry and a stale one is never read. Entries are raw RGBA behind a small header;
// writes go to a temporary file renamed into place, so a killed process leaves no half entry.
// Off (rasterise every time) until a folder is set; the game sets one under its data folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace sd::detail {

class RasterCache {
public:
    /// Where entries live (created on first write); empty switches the cache off.
    static void setFolder(std::filesystem::path folder);
    static std::filesystem::path folder();

    /// The SVG file rasterised at `scale` with its edges bled (Image::bleedEdges), from the
    /// cache when an entry for these bytes and this scale exists, else rasterised and stored.
    /// Throws std::runtime_error naming the file when it cannot be read or rasterised.
    static Image svg(const std::filesystem::path& file, float scale);

    /// Art whose pixels can wait until something draws it: its size, and either the cache
    /// entry to read the pixels from later or, when there is no entry to read (the cache is
    /// off or could not be written), the pixels themselves.
    struct Raster {
        int width = 0;
        int height = 0;
        Image image;                  // empty when `entry` holds the pixels
        std::filesystem::path entry;  // empty when `image` holds them
        std::uint64_t key = 0;
    };
    /// As svg(), but a cache entry's pixels are not read (only its header), and pixels just
    /// rasterised are stored and let go. Throws as svg() does.
    static Raster find(const std::filesystem::path& file, float scale);
    /// The pixels of an entry find() gave; false when the entry is gone or no longer matches.
    static bool read(const std::filesystem::path& entry, std::uint64_t key, Image& out);

    /// The key of an SVG's bytes at a scale (FNV-1a over the bytes, the scale and the format).
    static std::uint64_t key(const std::string& svgBytes, float scale);
    /// Entries read and made since the start (tests, start-up figures).
    static int hits();
    static int misses();
};

}  // namespace sd::detail
