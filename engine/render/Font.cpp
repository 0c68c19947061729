#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace sd {
namespace fs = std::filesystem;

namespace {

// Atlas pages are coverage textures (Texture.h) 1024 pixels wide that start 64 rows tall and
// double as glyphs need room, up to square: a screen's texts usually fill a part of one page,
// and the rows never used cost nothing, neither here nor in the graphics driver.
constexpr int kPageWidth = 1024;
constexpr int kPageFirstHeight = 64;
constexpr int kPageMaxHeight = 1024;
constexpr int kPadding = 1;  // transparent pixels between glyphs (linear filtering)

bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::write("字体初始化失败：", TTF_GetError());
        return false;
    }();
    return ok;
}

// Glyphs are packed on shelves: rows of one height filled left to right. A glyph goes on the
// lowest shelf it fits that is at most a quarter taller than itself, else on a new shelf of its
// own height, so small and large text sharing a page waste little room between them.
struct Shelf {
    int y = 0, height = 0, x = kPadding;
};
struct Page {
    std::shared_ptr<Texture> texture;
    std::vector<Shelf> shelves;
    int nextY = kPadding;  // where the next shelf starts
};

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, std::weak_ptr<Font>> fonts;
    std::vector<std::shared_ptr<Font>> keepAlive;  // fonts stay loaded for the process
    fs::path defaultFile;
    int defaultFace = 0;
    std::shared_ptr<Font> defaultFont;
};
Registry& reg() {
    static Registry r;
    return r;
}

std::uint64_t glyphKey(char32_t c, int size, bool bold) {
    return (std::uint64_t{c} << 12) | (static_cast<std::uint64_t>(size) << 1) | (bold ? 1u : 0u);
}

}  // namespace

struct Font::Impl {
    fs::path file;
    int face = 0;

    struct Cached {
        IntRect source{};
        int page = -1;
        float offsetX = 0, offsetY = 0;  // raster pixels
        float advance = 0;
        bool provided = true;
    };
    TTF_Font* styleFont[2] = {nullptr, nullptr};  // regular, bold
    int styleSize[2] = {0, 0};                    // the size each is set to now
    bool openFailed[2] = {false, false};
    std::unordered_map<std::uint64_t, Cached> glyphs;
    std::unordered_map<std::uint64_t, float> advances;  // of glyphs measured but not drawn
    std::vector<Page> pages;

    ~Impl() {
        if (TTF_WasInit())
            for (TTF_Font* f : styleFont)
                if (f) TTF_CloseFont(f);
    }

    // One TTF_Font per style, resized on demand: opening a face parses the whole (large CJK)
    // file again, about half a millisecond, while a resize is almost free, so a text whose
    // size animates through new raster steps costs a glyph each, not an open each. The font
    // returned is good until the next open() with another size.
    TTF_Font* open(int size, bool bold) {
        const int style = bold ? 1 : 0;
        TTF_Font*& f = styleFont[style];
        if (!f) {
            if (!ensureTtf() || openFailed[style]) return nullptr;
            // Read from the file as glyphs are asked for, not from a copy in memory: a CJK
            // font is several megabytes of which a game's texts touch a small part.
            SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
            if (!rw) {
                openFailed[style] = true;
                Log::write("字体打开失败：", file.string(), " ", SDL_GetError());
                return nullptr;
            }
            f = TTF_OpenFontIndexRW(rw, 1, size, face);
            if (!f) {
                openFailed[style] = true;
                Log::write("字体打开失败：", file.string(), " ", TTF_GetError());
                return nullptr;
            }
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
            styleSize[style] = size;
        } else if (styleSize[style] != size) {
            if (TTF_SetFontSize(f, size) != 0) return nullptr;
            styleSize[style] = size;
        }
        return f;
    }

    // Room for a w x h glyph on a shelf of a page (grown when a new shelf needs rows below its
    // end), or on a new page; page -1 when it is larger than a page.
    IntRect place(int w, int h, int& pageIndex) {
        if (w + 2 * kPadding > kPageWidth || h + 2 * kPadding > kPageMaxHeight) {
            pageIndex = -1;
            return {};
        }
        // The best shelf already open: the lowest that is tall enough and not much taller.
        Shelf* best = nullptr;
        int bestPage = -1;
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (Shelf& shelf : pages[p].shelves)
                if (shelf.height >= h && shelf.height <= h + std::max(2, h / 4) &&
                    shelf.x + w + kPadding <= kPageWidth &&
                    (!best || shelf.height < best->height)) {
                    best = &shelf;
                    bestPage = static_cast<int>(p);
                }
        if (!best) {
            // A new shelf on the last page, or on a new page when it is full.
            if (pages.empty() || pages.back().nextY + h + kPadding > kPageMaxHeight) {
                Page page;
                int height = kPageFirstHeight;
                while (height < h + 2 * kPadding) height *= 2;
                page.texture =
                    Texture::coverage(kPageWidth, height, "glyphs:" + file.filename().string());
                pages.push_back(std::move(page));
            }
            Page& page = pages.back();
            page.shelves.push_back({page.nextY, h, kPadding});
            page.nextY += h + kPadding;
            int height = page.texture->height();
            while (height < page.nextY && height < kPageMaxHeight) height *= 2;
            page.texture->growCoverage(height);
            best = &page.shelves.back();
            bestPage = static_cast<int>(pages.size()) - 1;
        }
        pageIndex = bestPage;
        const IntRect r{best->x, best->y, w, h};
        best->x += w + kPadding;
        return r;
    }

    // The advance of a glyph in raster pixels, from the glyph cache or the font's metrics.
    float advanceOf(char32_t c, int size, bool bold) {
        const std::uint64_t key = glyphKey(c, size, bold);
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second.advance;
        if (auto it = advances.find(key); it != advances.end()) return it->second;
        float adv = 0;
        if (c == U'\t') {
            adv = advanceOf(U' ', size, bold) * 4;
        } else if (c != U'\n') {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, a = 0;
            TTF_Font* f = open(size, bold);
            if (f && TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &a) == 0) adv = a;
        }
        advances.emplace(key, adv);
        return adv;
    }

    const Cached& cached(char32_t c, int size, bool bold) {
        std::uint64_t key = glyphKey(c, size, bold);
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        Cached g;
        TTF_Font* f = open(size, bold);
        if (f) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            g.provided = TTF_GlyphIsProvided32(f, c) != 0;
            if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
            if (c == U'\n') g.advance = 0;
            if (c == U'\t') g.advance = cached(U' ', size, bold).advance * 4;
            if (c != U' ' && c != U'\n' && c != U'\t') rasterise(f, c, g);
        }
        return glyphs.emplace(key, g).first->second;
    }

    // Renders the glyph, crops its transparent border and puts its coverage in the atlas.
    void rasterise(TTF_Font* f, char32_t c, Cached& g) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
        if (!s) return;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return;
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        SDL_LockSurface(rgba);
        auto alpha = [&](int x, int y) {
            return static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
        };
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (alpha(x, y)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0) {
            g.source = place(x1 - x0 + 1, y1 - y0 + 1, g.page);
            if (g.page < 0) {
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                return;
            }
            Texture& page = *pages[static_cast<std::size_t>(g.page)].texture;
            for (int y = y0; y <= y1; ++y) {
                std::uint8_t* row = page.coverageRow(g.source.y + y - y0) + g.source.x;
                for (int x = x0; x <= x1; ++x) row[x - x0] = alpha(x, y);
            }
            page.bump(g.source);
            // The rendered surface starts at the pen position with the ascent at its top.
            g.offsetX = static_cast<float>(x0);
            g.offsetY = static_cast<float>(y0 - TTF_FontAscent(f));
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const fs::path& Font::file() const {
    return impl_->file;
}
int Font::face() const {
    return impl_->face;
}

std::shared_ptr<Font> Font::load(const fs::path& file, int face) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    auto key = std::make_pair(file.lexically_normal().string(), face);
    if (auto it = r.fonts.find(key); it != r.fonts.end())
        if (auto f = it->second.lock()) return f;
    if (!std::ifstream(file, std::ios::binary))
        throw std::runtime_error(file.string() + ": font file not found");
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->face = face;
    std::shared_ptr<Font> font(new Font(std::move(impl)));
    if (!font->impl_->open(rasterSize(16), false))
        throw std::runtime_error(file.string() + ": not a readable font (face " +
                                 std::to_string(face) + ")");
    r.fonts[key] = font;
    r.keepAlive.push_back(font);
    return font;
}

std::vector<Font::Candidate> Font::defaultCandidates() {
    std::vector<Candidate> out;
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        if (!r.defaultFile.empty()) out.push_back({r.defaultFile, r.defaultFace});
    }
    out.push_back({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0});
    out.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2});
    out.push_back({"/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc", 2});
    return out;
}

std::shared_ptr<Font> Font::defaultFont() {
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        if (r.defaultFont) return r.defaultFont;
    }
    std::string tried;
    for (const auto& c : defaultCandidates()) {
        std::error_code ec;
        tried += "\n  " + c.file.string() + " (face " + std::to_string(c.face) + ")";
        if (!fs::exists(c.file, ec)) continue;
        try {
            auto f = load(c.file, c.face);
            std::lock_guard lock(reg().mutex);
            reg().defaultFont = f;
            return f;
        } catch (const std::exception& e) {
            Log::write("字体不可用：", e.what());
        }
    }
    throw std::runtime_error("no CJK font found; tried:" + tried +
                             "\n(install fonts-wqy-microhei or set the font path)");
}

void Font::setDefaultFontPath(fs::path file, int face) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    r.defaultFile = std::move(file);
    r.defaultFace = face;
    r.defaultFont.reset();
}

void Font::closeAll() {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    for (auto& f : r.keepAlive) {
        for (TTF_Font*& tf : f->impl_->styleFont) {
            if (tf && TTF_WasInit()) TTF_CloseFont(tf);
            tf = nullptr;
        }
        f->impl_->styleSize[0] = f->impl_->styleSize[1] = 0;
    }
}

int Font::rasterSize(float sizePx) {
    int r = static_cast<int>(std::ceil(sizePx - 0.01f));
    if (r < 6) return 6;
    if (r <= 24) return r;
    if (r <= 64) return (r + 3) / 4 * 4;
    if (r <= 128) return (r + 7) / 8 * 8;
    if (r <= 256) return (r + 15) / 16 * 16;
    return 256;
}

Font::Metrics Font::metrics(float sizePx) const {
    int rs = rasterSize(sizePx);
    TTF_Font* f = impl_->open(rs, false);
    if (!f) return {sizePx * 0.8f, sizePx * 0.2f, sizePx * 1.2f};
    float k = sizePx / rs;
    return {TTF_FontAscent(f) * k, -TTF_FontDescent(f) * k,
            static_cast<float>(TTF_FontLineSkip(f)) * k};
}

Font::Glyph Font::glyph(char32_t c, float sizePx, bool bold) const {
    int rs = rasterSize(sizePx);
    const Impl::Cached& g = impl_->cached(c, rs, bold);
    float k = sizePx / rs;
    Glyph out;
    out.texture = g.page >= 0 ? impl_->pages[g.page].texture.get() : nullptr;
    out.source = g.source;
    out.offsetX = g.offsetX * k;
    out.offsetY = g.offsetY * k;
    out.width = g.source.w * k;
    out.height = g.source.h * k;
    out.advance = g.advance * k;
    out.provided = g.provided;
    return out;
}

float Font::advance(char32_t c, float sizePx, bool bold) const {
    const int rs = rasterSize(sizePx);
    return impl_->advanceOf(c, rs, bold) * (sizePx / rs);
}

int Font::cachedGlyphs() const {
    return static_cast<int>(impl_->glyphs.size());
}
int Font::atlasPages() const {
    return static_cast<int>(impl_->pages.size());
}

}  // namespace sd
