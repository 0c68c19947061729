/*
 * Turns SVG files into edge-bled RGBA pixels and keeps the results on disk. svg() and find() both
 * read the whole SVG first, because its bytes, the scale and kFormat make the key that names the
 * entry. On a hit svg() loads the pixels while find() stops after the header, leaving them for
 * read(). On a miss both rasterise, bleed and write a new entry. The folder and the hit and miss
 * counts live in the one object behind cache().
 */
#include "engine/render/detail/RasterCache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/CacheFolder.h"

namespace sd::detail {
namespace {

constexpr char kMagic[8] = {'S', 'D', 'R', 'A', 'S', 'T', '0', '1'};
constexpr std::uint64_t kFormat = 1;  // bump when the raster or the bleeding changes

// Written and read as raw bytes, so changing the fields or their order changes the file layout.
// The pixels follow directly after it.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t key;
};

CacheFolder& cache() {
    static CacheFolder c("图像缓存写入失败：");
    return c;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The header of an entry, when it is one for `key`.
bool readHeader(std::ifstream& in, std::uint64_t key, Header& h) {
    // A short file fails here, before any field of h is looked at.
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // The size limits are checked before readEntry() allocates, so a damaged header can ask for at
    // most 16384 x 16384 x 4 bytes, which is 1 GiB.
    return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key && h.width > 0 &&
           h.height > 0 && h.width <= 16384 && h.height <= 16384;
}

// `out` is assigned only after all pixels were read; a truncated entry returns false and leaves it
// untouched.
bool readEntry(const std::filesystem::path& file, std::uint64_t key, Image& out) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!readHeader(in, key, h)) return false;
    Image img(static_cast<int>(h.width), static_cast<int>(h.height));
    const auto bytes = static_cast<std::streamsize>(h.width) * h.height * 4;
    if (!in.read(reinterpret_cast<char*>(img.data()), bytes)) return false;
    out = std::move(img);
    return true;
}

bool writeEntry(const std::filesystem::path& file, std::uint64_t key, const Image& img) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(img.width());
    h.height = static_cast<std::uint32_t>(img.height());
    h.key = key;
    const std::size_t bytes = static_cast<std::size_t>(img.width()) * img.height() * 4;
    return cache().write(file, &h, sizeof h, img.data(), bytes);
}

// Where the entry of these SVG bytes at this scale lives (the cache is on).
std::filesystem::path entryPath(const std::filesystem::path& dir,
                                const std::filesystem::path& file, std::uint64_t key) {
    // Sixteen hex digits and the terminator. For hero.svg and key 0x2a the name is
    // hero-000000000000002a.rgba, so entries of one picture at different scales sit side by side.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return dir / (file.stem().string() + "-" + hex + ".rgba");
}

}  // namespace

void RasterCache::setFolder(std::filesystem::path folder) {
    cache().set(std::move(folder));
}

std::filesystem::path RasterCache::folder() {
    return cache().get();
}

// Hashes the scale's exact bytes, so even a tiny difference in scale selects another entry.
// Including kFormat means raising it leaves older entries unmatched.
std::uint64_t RasterCache::key(const std::string& svgBytes, float scale) {
    std::uint64_t h = CacheFolder::kHashSeed;
    h = CacheFolder::hash(h, svgBytes.data(), svgBytes.size());
    h = CacheFolder::hash(h, &scale, sizeof scale);
    h = CacheFolder::hash(h, &kFormat, sizeof kFormat);
    return h;
}

int RasterCache::hits() {
    return cache().hits();
}
int RasterCache::misses() {
    return cache().misses();
}

Image RasterCache::svg(const std::filesystem::path& file, float scale) {
    const std::string bytes = readAll(file);
    // One copy of the folder serves the whole call, so the lookup and the later write use the same
    // entry path.
    const std::filesystem::path dir = folder();
    std::filesystem::path entry;
    std::uint64_t k = 0;
    if (!dir.empty()) {
        k = key(bytes, scale);
        entry = entryPath(dir, file, k);
        Image cached;
        if (readEntry(entry, k, cached)) {
            cache().countHit();
            return cached;
        }
    }
    Image img = Image::rasteriseSvg(bytes, scale, file.string());
    // Done before writing, so that a cached entry needs no further work when it is read back.
    img.bleedEdges();
    if (!dir.empty()) {
        cache().countMiss();
        // The result is ignored because the caller gets the pixels either way.
        writeEntry(entry, k, img);
    }
    return img;
}

RasterCache::Raster RasterCache::find(const std::filesystem::path& file, float scale) {
    const std::string bytes = readAll(file);
    const std::filesystem::path dir = folder();
    Raster out;
    if (!dir.empty()) {
        out.key = key(bytes, scale);
        out.entry = entryPath(dir, file, out.key);
        std::ifstream in(out.entry, std::ios::binary);
        Header h{};
        // Only the header is checked, so an entry with missing pixel data still counts as a hit
        // here and fails later in read().
        if (readHeader(in, out.key, h)) {
            cache().countHit();
            out.width = static_cast<int>(h.width);
            out.height = static_cast<int>(h.height);
            return out;
        }
    }
    out.image = Image::rasteriseSvg(bytes, scale, file.string());
    out.image.bleedEdges();
    // Taken now because the image may be emptied below, while the caller still needs the size.
    out.width = out.image.width();
    out.height = out.image.height();
    if (!dir.empty()) {
        cache().countMiss();
        // Leaves the pixels in one place: a successful write drops the image, a failed one clears
        // the entry path and keeps the image.
        if (writeEntry(out.entry, out.key, out.image))
            out.image = Image();
        else
            out.entry.clear();
    }
    return out;
}

// The key is compared with the header again, since the file may have changed since find().
bool RasterCache::read(const std::filesystem::path& entry, std::uint64_t key, Image& out) {
    return readEntry(entry, key, out);
}

}  // namespace sd::detail
