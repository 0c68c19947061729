// The picture-glyph font on a real UI graphic: glyph layout from -W/2 with the spacing after
// every glyph, unknown characters taking no room, the host's colour on every glyph, and no
// geometry at all when nothing is known.
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/extras/ImageFontManger.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {
namespace {

// A glyph `w` design pixels wide and 10 high, named after its character.
Sprite glyph(const std::string& name, int w) {
    return Sprite::fromImage(Image(w, 10), 100, {0.5f, 0.5f}, name);
}

class ImageFontMangerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeScene([this](Scene& s) {
            Entity& canvas = s.createEntity("Canvas");
            canvas.addComponent<ui::RectTransform>();
            canvas.addComponent<ui::Canvas>();
            host = &s.createEntity("数字", &canvas);
            host->addComponent<ui::RectTransform>().setSizeDelta({100, 40});
            image = &host->addComponent<ui::Image>();
            font = &host->addComponent<ImageFontManger>();
            font->sprites = {glyph("7", 20), glyph("1", 20), glyph("slash", 8), glyph("u_A", 12)};
        });
    }
    // The quads' left edges (every sixth vertex is a quad's top-left corner).
    std::vector<float> lefts() const {
        std::vector<float> x;
        const auto v = image->buildMesh().vertices();
        for (std::size_t i = 0; i < v.size(); i += 6) x.push_back(v[i].position.x);
        return x;
    }
    Entity* host = nullptr;
    ui::Image* image = nullptr;
    ImageFontManger* font = nullptr;
};

TEST_F(ImageFontMangerTest, GlyphsAreLaidOutFromMinusHalfTheirWidthWithTheSpacing) {
    ASSERT_EQ(font->spriteDict.size(), 4u);
    EXPECT_TRUE(font->spriteDict.count(U'/'));
    EXPECT_TRUE(font->spriteDict.count(U'A'));

    struct Case {
        std::string text;
        float spacing;
        std::vector<float> lefts;
    };
    const Case cases[] = {
        {"77", 4, {-24, 0}},       // 2 × (20 + 4) = 48: from -24
        {"7 7", 4, {-24, 0}},      // the space has no glyph and takes no room
        {"7/1", 0, {-24, -4, 4}},  // widths 20, 8, 20
        {"A7", 2, {-18, -4}},      // 12 + 2 + 20 + 2 = 36
        {"", 4, {}},               // nothing to draw
        {"？", 4, {}},             // nothing known
    };
    for (const Case& c : cases) {
        font->text = c.text;
        font->spacing = c.spacing;
        const auto got = lefts();
        ASSERT_EQ(got.size(), c.lefts.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.lefts[i]) << c.text;
        if (c.lefts.empty()) {
            EXPECT_TRUE(image->buildMesh().empty()) << c.text;
        }
    }
}

TEST_F(ImageFontMangerTest, AQuadIsTwoTrianglesInTheHostsColourCentredOnTheOrigin) {
    image->setColor(Color{1, 0.5f, 0.25f, 1});
    font->text = "7";
    const auto v = image->buildMesh().vertices();
    ASSERT_EQ(v.size(), 6u);
    // top-left, top-right, bottom-left, bottom-left, top-right, bottom-right
    const float xs[6] = {-10, 10, -10, -10, 10, 10};
    const float ys[6] = {5, 5, -5, -5, 5, -5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].position.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].position.y, ys[i]) << i;
        EXPECT_FLOAT_EQ(v[i].position.z, 0.0f);
    }
    EXPECT_FLOAT_EQ(v[0].uv.y, 0.0f);  // the top edge samples the top row
    EXPECT_FLOAT_EQ(v[5].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(v[5].uv.y, 1.0f);
    // The host's own mesh is white; the draw tints it, so the glyphs take the host's colour.
    const Color tint = image->effectiveColor();
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(v[0].color.r * tint.r, 1.0f);
    EXPECT_FLOAT_EQ(v[0].color.g * tint.g, 0.5f);
}

TEST_F(ImageFontMangerTest, OnATextHostItDrawsTheTextsCharacters) {
    host->removeComponent(*image);
    auto& text = host->addComponent<ui::Text>("71");
    font->followText = true;
    font->spacing = 4;
    auto centre = [&] {
        const auto v = text.buildMesh().vertices();
        return v.size();
    };
    EXPECT_EQ(centre(), 12u);
    text.setText("1 7 7");
    EXPECT_EQ(centre(), 18u);
    EXPECT_EQ(font->text, "1 7 7");
}

}  // namespace
}  // namespace sd::test
