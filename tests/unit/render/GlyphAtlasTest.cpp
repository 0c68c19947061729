// The glyph atlas keeps one byte of coverage per pixel in pages that grow as glyphs need room,
// and a renderer uploads only the rectangle a new glyph changed: glyphs keep their pixels while
// their page grows, and a renderer that followed every change draws exactly what a fresh one
// draws from the whole atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

using namespace sd;

namespace {

// `count` CJK ideographs from `first` on, a run of characters no other test lays out.
std::string ideographs(char32_t first, int count) {
    std::u32string s;
    for (int i = 0; i < count; ++i) s += static_cast<char32_t>(first + i);
    return utf8::encode(s);
}

std::vector<std::uint8_t> pixelsOf(const PlacedGlyph& g) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(g.source.w) * g.source.h * 4);
    g.texture->copyRgba(g.source, out.data(), g.source.w * 4);
    return out;
}

class GlyphAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            font = Font::defaultFont();
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
    }
    TextBlock layout(const std::string& text, float size) {
        TextLayoutOptions o;
        o.font = font;
        o.size = size;
        return TextLayout::layout(text, o, false);
    }
    std::shared_ptr<Font> font;
};

TEST_F(GlyphAtlas, GlyphsKeepTheirPixelsWhileTheirPageGrows) {
    const TextBlock first = layout(ideographs(0x5000, 12), 40);
    ASSERT_EQ(first.glyphs.size(), 12u);
    std::vector<std::vector<std::uint8_t>> before;
    for (const PlacedGlyph& g : first.glyphs) {
        ASSERT_NE(g.texture, nullptr);
        before.push_back(pixelsOf(g));
        // A glyph is white; its shape is in the alpha alone.
        const auto& px = before.back();
        EXPECT_TRUE(std::any_of(px.begin() + 3, px.end(), [](std::uint8_t a) { return a > 0; }));
        for (std::size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(px[i] & px[i + 1] & px[i + 2], 255);
    }
    const Texture* page = first.glyphs.back().texture;
    const int height = page->height();
    const int pages = font->atlasPages();

    // About 40 rows of 40-pixel glyphs: the page grows to its full height and pages follow.
    layout(ideographs(0x5100, 900), 40);
    EXPECT_TRUE(page->height() > height || font->atlasPages() > pages);
    EXPECT_LE(page->height(), 1024);
    EXPECT_GT(font->atlasPages(), pages);
    for (std::size_t i = 0; i < first.glyphs.size(); ++i)
        EXPECT_EQ(pixelsOf(first.glyphs[i]), before[i]) << "glyph " << i;
    // The glyphs laid out again come from the cache, where they were.
    const TextBlock again = layout(ideographs(0x5000, 12), 40);
    for (std::size_t i = 0; i < again.glyphs.size(); ++i) {
        EXPECT_EQ(again.glyphs[i].texture, first.glyphs[i].texture);
        EXPECT_EQ(again.glyphs[i].source, first.glyphs[i].source);
    }
}

// Small and large text share shelves of pages: wherever the packer puts a glyph, it lies inside
// its page with a transparent pixel between it and every other glyph.
TEST_F(GlyphAtlas, GlyphsOfMixedSizesNeverOverlap) {
    std::map<const Texture*, std::vector<IntRect>> placed;
    const float sizes[] = {12, 61, 24, 40, 9, 90};
    for (int round = 0; round < 30; ++round)
        for (float size : sizes)
            for (const PlacedGlyph& g : layout(ideographs(0x7000 + 11 * round, 11) + "ag,.-", size).glyphs)
                if (g.texture) placed[g.texture].push_back(g.source);
    ASSERT_FALSE(placed.empty());
    for (auto& [page, rects] : placed) {
        std::sort(rects.begin(), rects.end(), [](const IntRect& a, const IntRect& b) {
            return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
        });
        rects.erase(std::unique(rects.begin(), rects.end()), rects.end());  // a glyph used twice
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const IntRect& a = rects[i];
            ASSERT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w < page->width() &&
                        a.y + a.h < page->height())
                << a.x << "," << a.y << " " << a.w << "x" << a.h << " on " << page->width() << "x"
                << page->height();
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const IntRect& b = rects[j];
                const bool apart = a.x + a.w + 1 <= b.x || b.x + b.w + 1 <= a.x ||
                                   a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
                ASSERT_TRUE(apart) << a.x << "," << a.y << " " << a.w << "x" << a.h << " and "
                                   << b.x << "," << b.y << " " << b.w << "x" << b.h;
            }
        }
    }
}

TEST_F(GlyphAtlas, ARendererThatUploadedOnlyTheChangesDrawsWhatAFreshOneDraws) {
    auto surface = [] {
        SdlRendererConfig cfg;
        cfg.target = SdlRendererConfig::Target::Surface;
        cfg.width = 640;
        cfg.height = 200;
        return createSdlRenderer(cfg);
    };
    std::unique_ptr<Renderer> followed;
    try {
        followed = surface();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no software renderer here: " << e.what();
    }
    auto draw = [](Renderer& r, const std::vector<TextBlock>& blocks, Image& out) {
        r.beginFrame(Color::black());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            TextPlacement at;
            at.position = {4.0f + 40.0f * static_cast<float>(i % 15),
                           4.0f + 40.0f * static_cast<float>(i / 15)};
            r.drawText(blocks[i], at);
        }
        ASSERT_TRUE(r.readPixels(out));
        r.endFrame();
    };
    // Each frame adds glyphs after the renderer has its copy of their page: rectangles of it
    // are uploaded, and now and then the page grows or a new one begins.
    std::vector<TextBlock> blocks;
    Image frame;
    for (int round = 0; round < 60; ++round) {
        blocks.push_back(layout(ideographs(0x6000 + 7 * round, 7), 24 + round % 3));
        draw(*followed, blocks, frame);
    }
    Image fresh;
    draw(*surface(), blocks, fresh);
    ASSERT_EQ(frame.width(), fresh.width());
    int differ = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) differ += frame.rgba(x, y) != fresh.rgba(x, y);
    EXPECT_EQ(differ, 0);
}

// What backends rely on: which rectangle changed since the last upload, and coverage read
// back as white RGBA.
TEST(CoverageTexture, ChangesAddUpUntilUploadedAndReadBackWhite) {
    const std::size_t held = Texture::heldPixelBytes();
    auto t = Texture::coverage(8, 4, "test");
    EXPECT_EQ(Texture::heldPixelBytes(), held + 32);  // one byte a pixel
    EXPECT_THROW(t->image(), std::logic_error);
    t->markUploaded();
    EXPECT_TRUE(t->changedSinceUpload().empty());

    t->coverageRow(1)[2] = 200;
    t->bump({2, 1, 1, 1});
    t->coverageRow(3)[6] = 10;
    t->bump({6, 3, 1, 1});
    EXPECT_EQ(t->changedSinceUpload(), (IntRect{2, 1, 5, 3}));
    EXPECT_EQ(t->uploadedVersion() + 2, t->version());
    std::uint8_t px[5 * 3 * 4];
    t->copyRgba({2, 1, 5, 3}, px, 5 * 4);
    EXPECT_EQ(px[0] + px[1] + px[2], 3 * 255);
    EXPECT_EQ(px[3], 200);
    EXPECT_EQ(px[(2 * 5 + 4) * 4 + 3], 10);
    EXPECT_EQ(px[7], 0);

    // Growing keeps the rows and makes every backend start again from the whole picture.
    t->markUploaded();
    t->growCoverage(16);
    EXPECT_EQ(t->height(), 16);
    EXPECT_EQ(t->changedSinceUpload(), (IntRect{0, 0, 8, 16}));
    EXPECT_EQ(t->coverageRow(1)[2], 200);
    EXPECT_EQ(t->coverageRow(12)[2], 0);
    EXPECT_EQ(Texture::heldPixelBytes(), held + 128);
    t.reset();
    EXPECT_EQ(Texture::heldPixelBytes(), held);
}

}  // namespace
