// Line breaking (CJK between characters, Latin at spaces, long words cut) and laying text out
// with the real CJK font: alignment, typing without re-flow, tag colours, the glyph cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

using namespace sd;

namespace {

std::vector<std::string> wrapUnits(const std::u32string& text, float width) {
    auto ranges = TextLayout::wrap(
        text, [](int) { return 1.0f; }, width);
    std::vector<std::string> out;
    for (auto [a, b] : ranges)
        out.push_back(utf8::encode(std::u32string_view(text).substr(a, b - a)));
    return out;
}

TEST(TextWrap, Table) {
    struct W {
        std::u32string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<W> cases = {
        {U"abc def ghi", 7, {"abc def", "ghi"}},
        {U"abc def ghi", 5, {"abc", "def", "ghi"}},
        {U"ab   cd", 4, {"ab", "cd"}},
        {U"abcdefgh", 3, {"abc", "def", "gh"}},
        {U"一二三四五六", 4, {"一二三四", "五六"}},
        {U"一二三，四", 3, {"一二", "三，四"}},  // a comma never starts a line
        {U"一二（三四", 3, {"一二", "（三四"}},  // an opening bracket never ends one
        {U"Hello世界", 6, {"Hello", "世界"}},
        // No lone character on a wrapped paragraph's last line: the line before gives one.
        {U"一二三四五", 4, {"一二三", "四五"}},
        {U"一二三四五\n六", 4, {"一二三", "四五", "六"}},  // a line of its own by choice
        {U"一二三", 2, {"一二", "三"}},  // a line of two keeps both
        {U"ab\ncd", 0, {"ab", "cd"}},
        {U"ab\n\ncd", 10, {"ab", "", "cd"}},
        {U"", 5, {""}},
        {U"no width no wrap", 0, {"no width no wrap"}},
        {U"x", 0.5f, {"x"}},  // a character wider than the line still gets a line
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapUnits(c.text, c.width), c.lines) << utf8::encode(c.text);
}

TEST(TextWrap, CjkRanges) {
    EXPECT_TRUE(TextLayout::isCjk(U'星'));
    EXPECT_TRUE(TextLayout::isCjk(U'，'));
    EXPECT_TRUE(TextLayout::isCjk(U'ア'));
    EXPECT_FALSE(TextLayout::isCjk(U'a'));
    EXPECT_FALSE(TextLayout::isCjk(U' '));
}

class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            font = Font::defaultFont();
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
    }
    TextLayoutOptions options(float size = 20, float maxWidth = 0) {
        TextLayoutOptions o;
        o.font = font;
        o.size = size;
        o.maxWidth = maxWidth;
        return o;
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontLayout, MeasuresAndWrapsChineseAtTheWidth) {
    TextBlock one = TextLayout::layout("飞行员你好", options(20));
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.glyphs.size(), 5u);
    EXPECT_NEAR(one.size.x, 5 * 20.0f, 5.0f);  // CJK glyphs are about one em wide
    EXPECT_GT(one.size.y, 20.0f);

    TextBlock wrapped = TextLayout::layout("飞行员你好", options(20, 45));
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_LE(wrapped.lines[0].width, 45.0f);
    EXPECT_GT(wrapped.lines[1].top, wrapped.lines[0].top);
    EXPECT_FLOAT_EQ(wrapped.size.x, 45.0f);
}

TEST_F(FontLayout, AlignsLinesInTheBox) {
    auto o = options(20, 200);
    o.align = TextAlign::Center;
    TextBlock c = TextLayout::layout("中", o);
    EXPECT_NEAR(c.lines[0].x, (200 - c.lines[0].width) / 2, 0.01f);
    o.align = TextAlign::Right;
    TextBlock r = TextLayout::layout("中", o);
    EXPECT_NEAR(r.lines[0].x + r.lines[0].width, 200.0f, 0.01f);
}

TEST_F(FontLayout, TypingShowsAPrefixWithoutReflow) {
    auto o = options(20, 60);
    TextBlock full = TextLayout::layout("一二三四五六七", o);
    o.maxVisible = 4;
    TextBlock typed = TextLayout::layout("一二三四五六七", o);
    ASSERT_EQ(typed.glyphs.size(), 4u);
    ASSERT_EQ(typed.lines.size(), full.lines.size());
    for (std::size_t i = 0; i < typed.glyphs.size(); ++i) {
        EXPECT_EQ(typed.glyphs[i].rect, full.glyphs[i].rect);
        EXPECT_EQ(typed.glyphs[i].charIndex, static_cast<int>(i));
    }
}

TEST_F(FontLayout, TagsColourAndSizeGlyphs) {
    TextBlock b = TextLayout::layout("a<color=#ff0000><size=40>B</size></color><shake>c</shake>",
                                     options(20));
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_FALSE(b.glyphs[0].tagged);
    EXPECT_TRUE(b.glyphs[1].tagged);
    EXPECT_EQ(b.glyphs[1].color, Color::rgb8(255, 0, 0));
    EXPECT_GT(b.glyphs[1].rect.h, b.glyphs[0].rect.h * 1.5f);
    EXPECT_EQ(b.glyphs[2].effects, RichText::effectBit("shake"));
    // Bigger text sits on the same baseline: its top is higher.
    EXPECT_LT(b.glyphs[1].rect.y, b.glyphs[0].rect.y);
}

TEST_F(FontLayout, RepeatedTextHitsTheGlyphCache) {
    TextLayout::layout("缓存测试字样", options(23));
    const int cached = font->cachedGlyphs();
    const int pages = font->atlasPages();
    for (int i = 0; i < 50; ++i) TextLayout::layout("缓存测试字样", options(23));
    EXPECT_EQ(font->cachedGlyphs(), cached);
    EXPECT_EQ(font->atlasPages(), pages);
    // Sizes within one raster step share glyph images.
    TextLayout::layout("缓存测试字样", options(22.6f));
    EXPECT_EQ(font->cachedGlyphs(), cached);
}

// Layouts ask for preferred sizes all the time, at sizes nothing is drawn at: measuring takes
// the font's metrics and makes no glyph image, and gives the size the laid-out text has.
TEST_F(FontLayout, MeasuringMakesNoGlyphImages) {
    const std::string text = "蝉蝌蝎蝗\n蝙\t蝠 ab";  // characters no other test lays out
    for (float size : {18.0f, 50.0f, 130.0f}) {
        SCOPED_TRACE(size);
        const int cached = font->cachedGlyphs();
        const int pages = font->atlasPages();
        const Vec2 measured = TextLayout::measure(text, options(size, 2.5f * size));
        EXPECT_EQ(font->cachedGlyphs(), cached);
        EXPECT_EQ(font->atlasPages(), pages);
        const TextBlock laid = TextLayout::layout(text, options(size, 2.5f * size));
        EXPECT_EQ(measured, laid.size);
        ASSERT_GE(laid.lines.size(), 3u);  // the wrap and the break both count
        EXPECT_GT(font->cachedGlyphs(), cached);  // laying out does make them
    }
}

TEST_F(FontLayout, PixelsPerUnitKeepsTheLayoutInTextUnits) {
    auto o = options(0.5f);
    o.pixelsPerUnit = 72.0f;  // half a world unit on a 72 px/unit camera = 36 px glyphs
    TextBlock w = TextLayout::layout("星区", o);
    EXPECT_NEAR(w.size.x, 1.0f, 0.1f);
    ASSERT_FALSE(w.glyphs.empty());
    EXPECT_GT(w.glyphs[0].source.h, 25);  // rasterised near 36 px, not at 0.5 px
}

TEST(FontSetting, UnknownFontFileFailsWithItsName) {
    try {
        Font::load("/nonexistent/font.ttc");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttc"), std::string::npos);
    }
    EXPECT_EQ(Font::rasterSize(12.2f), 13);
    EXPECT_EQ(Font::rasterSize(30.0f), 32);
    EXPECT_EQ(Font::rasterSize(1000.0f), 256);
}

}  // namespace
