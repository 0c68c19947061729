// What the canvas draws: hierarchy order, fills, group alpha, clipping, shaking glyphs, and
// a software-rendered frame checked pixel by pixel (also written as ui_draw.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusRim.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

// Feeds UI trees to a renderer that keeps the triangles it is given instead of drawing them, so
// tests can check order, positions, colours and clipping as numbers. DrawTest::draw() lays out the
// canvas, empties the recording and draws the scene, which leaves in r only the latest pass, one
// entry for each drawTriangles call. The size is fixed at 960x540, where one canvas pixel is one
// screen pixel and the centre is (480, 270). The last test swaps the recorder for a software
// renderer and reads real pixels.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        std::vector<Vertex> vertices;
        const Texture* texture;
        int clipDepth;
    };
    // In draw order, so an index here is a graphic's place in the hierarchy walk, provided each
    // graphic makes one call.
    std::vector<Call> calls;
    std::vector<IntRect> clips;

    RendererKind kind() const override { return RendererKind::Null; }
    int width() const override { return 960; }
    int height() const override { return 540; }
    void beginFrame(Color) override {}
    void endFrame() override {}
    void drawQuad(const QuadDraw&) override {}
    void fillRect(const Rect&, Color, BlendMode) override {}
    void drawLine(Vec2, Vec2, float, Color) override {}
    void drawTriangles(std::span<const Vertex> v, const Texture* t, std::span<const int>,
                       BlendMode) override {
        // The span does not own its vertices, so they are copied to stay readable after the call.
        // The clip depth is read now because it changes as masks are entered and left.
        calls.push_back({{v.begin(), v.end()}, t, clipDepth()});
    }
    bool readPixels(sd::Image&) override { return false; }

protected:
    void applyClip(const IntRect* r) override {
        // A null rect carries no area to record, so clips holds only real rectangles, in the order
        // they were applied.
        if (r) clips.push_back(*r);
    }
};

// Leftmost x over the call's vertices. The start value lies far right of the screen, so the first
// vertex replaces it; a call with no vertices returns 1e9.
float minX(const RecordingRenderer::Call& c) {
    float m = 1e9f;
    for (const Vertex& v : c.vertices) m = std::min(m, v.position.x);
    return m;
}
float maxX(const RecordingRenderer::Call& c) {
    float m = -1e9f;
    for (const Vertex& v : c.vertices) m = std::max(m, v.position.x);
    return m;
}

class DrawTest : public UiFixture {
protected:
    RecordingRenderer r;
    // Layout comes first so that changes made by a test since the last pass are in the rects being
    // drawn. Clearing both lists drops the previous pass, and with it invalidates references a
    // test still holds into r.calls.
    void draw() {
        ui().layout();
        r.calls.clear();
        r.clips.clear();
        RenderSystem::drawScene(&scene(), r);
    }
};

TEST_F(DrawTest, GraphicsDrawInHierarchyOrderWithFillAndGroupAlpha) {
    auto& back = image("back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    back.setColor(Color::rgb8(7, 11, 26));
    auto& panel = image("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {}});
    auto& bar =
        image("bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {}}, &panel.entity());
    bar.setColor(Color::red());
    // The bar is 200 wide around x = 480, so it spans 380 to 580; a fill of 0.25 keeps 50 pixels
    // of that, 380 to 430.
    bar.type = ui::ImageType::Filled;
    bar.setFillAmount(0.25f);
    auto& top = image("top", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {}});
    // The group sits on the panel, so its alpha reaches the panel and the bar below it, but not
    // back or top, which are outside that subtree.
    panel.entity().addComponent<ui::CanvasGroup>().setAlpha(0.5f);
    draw();

    ASSERT_EQ(r.calls.size(), 4u);  // back, panel, bar (child of panel), top
    EXPECT_FLOAT_EQ(minX(r.calls[0]), 0);
    EXPECT_FLOAT_EQ(maxX(r.calls[0]), 960);
    EXPECT_FLOAT_EQ(minX(r.calls[2]), 380);  // the bar fills a quarter from the left
    EXPECT_FLOAT_EQ(maxX(r.calls[2]), 430);
    EXPECT_FLOAT_EQ(r.calls[2].vertices[0].color.a, 0.5f);  // the group's alpha
    EXPECT_FLOAT_EQ(r.calls[1].vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(r.calls[3].vertices[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(maxX(r.calls[3]), 10);

    // An empty fill and an inactive entity each take away one call, which leaves back and panel.
    bar.setFillAmount(0);
    top.entity().setActive(false);
    draw();
    EXPECT_EQ(r.calls.size(), 2u);
}

// A focus rim and everything under it are drawn only while the player uses keys or a pad;
// the rest of the canvas draws either way, and the rim stays active throughout.
TEST_F(DrawTest, AFocusRimDrawsOnlyWhileThePlayerUsesKeys) {
    auto& button = image("button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60}, {}});
    auto& rim = image("rim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {}}, &button.entity());
    image("edge", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {}}, &rim.entity());
    rim.entity().addComponent<ui::FocusRim>();
    struct Step {
        const char* what;
        std::function<void()> press;
        std::size_t calls;  // the button, plus the rim and its edge when shown
        bool shown;
    };
    const Step steps[] = {
        {"at launch", [] {}, 1, false},
        {"a key", [] { InputInjector::tapKey(Key::Down); }, 3, true},
        {"a touch", [] { InputInjector::tap(1, {5, 5}); }, 1, false},
        {"a gamepad button", [] { InputInjector::gamepadButton(Input::kPadA, true); }, 3, true},
        {"a mouse click", [] { InputInjector::tap(0, {5, 5}); }, 1, false},
    };
    // The steps share one scene and build on each other: key and pad input alternate with touch
    // and mouse, so each step after the first has to flip what the one before it left.
    for (const Step& s : steps) {
        s.press();
        frames(1);
        draw();
        EXPECT_EQ(r.calls.size(), s.calls) << s.what;
        // Asked of the edge, the rim's child, so this also covers the search upwards from a
        // graphic to the rim above it.
        EXPECT_EQ(ui::FocusRim::drawn(*rim.entity().child(0)), s.shown) << s.what;
        EXPECT_TRUE(rim.entity().activeInHierarchy()) << s.what;
    }
    // The last input was a mouse click, which would hide a rim. With the component disabled, the
    // rim and its edge draw like plain images, giving three calls again.
    rim.entity().getComponent<ui::FocusRim>()->setEnabled(false);  // no longer a focus rim
    draw();
    EXPECT_EQ(r.calls.size(), 3u);
}

TEST_F(DrawTest, AKeptMeshIsBuiltAgainWhenWhatItShowsChanges) {
    auto& frameImage = image("frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {}});
    // Stretched to 10 canvas pixels inside the frame: its rect follows the frame's layout.
    auto& img = image("img", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {}}, &frameImage.entity());
    const Sprite wide = Sprite::fromImage(sd::Image(8, 4, Color::white()));
    img.setSprite(wide);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up, so their order matters: fill origin and fill method only show once the
    // type is Filled, and the aspect only shows because the sprite has become a square 4x4 in a
    // rect that is not square.
    const std::vector<Change> changes = {
        {"the parent's size, through layout",
         [&] { frameImage.rectTransform().setSize({300, 100}); }},
        {"the sprite", [&] { img.setSprite(wide.sub({0, 0, 4, 4})); }},
        {"the fill", [&] {
             img.type = ui::ImageType::Filled;
             img.setFillAmount(0.4f);
         }},
        {"the fill origin", [&] { img.fillOrigin = ui::FillOrigin::RightOrTop; }},
        {"the fill method", [&] { img.fillMethod = ui::FillMethod::Vertical; }},
        {"the aspect", [&] { img.preserveAspect = true; }},
        {"its own size", [&] { img.rectTransform().setSize({-60, -40}); }},
    };
    draw();
    for (const Change& c : changes) {
        // A copy, because the image's mesh is rebuilt by the next draw.
        const std::vector<ui::UiVertex> before = img.mesh().vertices();
        c.apply();
        draw();
        const std::vector<ui::UiVertex> kept = img.mesh().vertices();
        // buildMesh() works the geometry out anew from the current state. If the kept mesh missed
        // a change, it would differ from this one.
        const std::vector<ui::UiVertex> fresh = img.buildMesh().vertices();
        ASSERT_EQ(kept.size(), fresh.size()) << c.what;
        bool changed = kept.size() != before.size();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].position, fresh[i].position) << c.what << " vertex " << i;
            EXPECT_EQ(kept[i].uv, fresh[i].uv) << c.what << " vertex " << i;
            // Vertex counts may differ between passes, and a different count already sets changed,
            // so only indices present in both are compared.
            if (i < before.size())
                changed = changed || kept[i].position != before[i].position ||
                          kept[i].uv != before[i].uv;
        }
        EXPECT_TRUE(changed) << c.what << " did not change the mesh: the case shows nothing";
    }
}

TEST_F(DrawTest, AMaskClipsItsChildrenToTheViewport) {
    auto& view = image("view", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {}});
    view.entity().addComponent<ui::RectMask>();
    // Twice as wide as the viewport, so it reaches past both sides and needs the clip.
    image("row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 30}, {}}, &view.entity());
    image("after", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {}});
    draw();
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].clipDepth, 0);  // the viewport itself
    EXPECT_EQ(r.calls[1].clipDepth, 1);  // the row, clipped
    EXPECT_EQ(r.calls[2].clipDepth, 0);  // after the viewport's subtree
    ASSERT_FALSE(r.clips.empty());
    // The viewport is 300x200 around (480, 270), so its left edge is at 480 - 150 = 330 and its
    // top at 270 - 100 = 170.
    EXPECT_EQ(r.clips[0], (IntRect{330, 170, 300, 200}));
}

TEST_F(DrawTest, OnlyTheShakingGlyphsMoveBetweenFrames) {
    auto& rt = rect("dialog", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {}});
    auto& t = rt.entity().addComponent<ui::Text>("我的头好<shake>痛</shake>啊");
    t.setFontSize(32);
    t.shakeInterval = 1;
    frame();
    draw();
    ASSERT_EQ(r.calls.size(), 1u);
    // Six characters are drawn, the tags adding none, and each is a quad of two triangles with six
    // vertices.
    ASSERT_EQ(r.calls[0].vertices.size(), 6u * 6u);
    const auto first = r.calls[0].vertices;
    // Collected over three frames, since a single new offset could fall close to the first one.
    bool shakeMoved = false;
    for (int f = 0; f < 3; ++f) {
        frame();
        draw();
        const auto& now = r.calls[0].vertices;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const bool shaking = i / 6 == 4;  // 痛 is the fifth glyph drawn
            const Vec2 d = now[i].position - first[i].position;
            if (shaking) {
                shakeMoved = shakeMoved || d.length() > 1e-3f;
                // Both frames may be offset, in opposite directions, so two positions can lie up
                // to twice the strength apart.
                EXPECT_LE(std::abs(d.x), 2 * t.shakeStrength + 1e-3f);
            } else {
                EXPECT_EQ(d, Vec2{}) << "glyph " << i / 6;
            }
        }
    }
    EXPECT_TRUE(shakeMoved);
}

// A text whose scale animates keeps its glyphs' raster while the change is small and draws
// them scaled (not a new raster of every glyph each frame); once the scale holds still its
// glyphs are rasterised at their exact size again, the same as a text that never moved.
TEST_F(DrawTest, AnAnimatedScaleRasterisesAFewSizesAndSettlesSharp) {
    const char* line = "龘靐齉";  // glyphs no other test draws
    auto& rt = rect("card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {}});
    auto& t = rt.entity().addComponent<ui::Text>(line);
    t.setFontSize(40);
    const std::shared_ptr<Font> font = Font::defaultFont();
    // The default font's cache is shared with other texts, so only the growth from here on is
    // counted.
    const int before = font->cachedGlyphs();
    int frames = 0;
    for (float scale = 1.5f; scale > 1.0f; scale -= 0.04f, ++frames) {
        rt.entity().setLocalScale({scale, scale, 1});
        draw();
    }
    // The loop runs 13 times, from 1.5 down to about 1.02. With fewer sizes, the limit below could
    // hold even if each frame rasterised anew; as it is, that would add 13 * 3 = 39 glyphs,
    // against the 9 allowed.
    ASSERT_GE(frames, 10);
    EXPECT_LE(font->cachedGlyphs() - before, 3 * 3) << "at most three raster sizes for the zoom";

    rt.entity().setLocalScale({1, 1, 1});
    // The first draw still sees a change, from about 1.02 to 1; the second finds the scale as it
    // was.
    draw();
    draw();  // held still: rasterised at the exact size
    ASSERT_EQ(r.calls.size(), 1u);
    const auto settled = r.calls[0].vertices;
    auto& twin = rect("twin", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {}})
                     .entity()
                     .addComponent<ui::Text>(line);
    twin.setFontSize(40);
    draw();
    ASSERT_EQ(r.calls.size(), 2u);
    const auto& moved = r.calls[0].vertices;
    const auto& still = r.calls[1].vertices;
    EXPECT_EQ(moved.size(), settled.size());
    ASSERT_EQ(still.size(), moved.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // Equal texture coordinates mean that both texts use the same raster in the font's
        // texture, not just one of similar size.
        EXPECT_EQ(moved[i].uv, still[i].uv) << "vertex " << i;
        EXPECT_EQ(moved[i].position, still[i].position) << "vertex " << i;
    }
}

// Replaces the host's geometry with one quad per glyph of `text`, in the host's colour (what a
// picture-glyph font does).
class TwoQuads : public Component, public ui::MeshModifier {
public:
    // The colour is taken before clear() empties the mesh. ASSERT_FALSE returns from this function
    // on failure, so an empty host mesh is never read through front().
    void modifyMesh(ui::UiMesh& mesh) override {
        const std::vector<ui::UiVertex> host = mesh.vertices();
        ASSERT_FALSE(host.empty());
        const Color c = host.front().color;
        mesh.clear();
        mesh.addQuad(nullptr, {-20, -5}, {-4, 5}, c);
        mesh.addQuad(nullptr, {0, -5}, {16, 5}, c);
    }
};

TEST_F(DrawTest, MeshModifiersRewriteTheHostGeometry) {
    auto& host = image("digits", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {}});
    host.setColor(Color::green());
    auto& mod = host.entity().addComponent<TwoQuads>();
    draw();
    ASSERT_EQ(r.calls.size(), 1u);
    // Two quads of six vertices replace the host's single one. Their x runs from -20 to 16 around
    // the rect's pivot at 480, hence 460 to 496, while the image itself would span 430 to 530.
    ASSERT_EQ(r.calls[0].vertices.size(), 12u);
    EXPECT_FLOAT_EQ(minX(r.calls[0]), 460);
    EXPECT_FLOAT_EQ(maxX(r.calls[0]), 496);
    EXPECT_EQ(r.calls[0].vertices[0].color, Color::green());
    // Switching the modifier off must also cause a rebuild, or the two quads would stay in the
    // kept mesh.
    mod.setEnabled(false);
    draw();
    EXPECT_EQ(r.calls[0].vertices.size(), 6u);  // back to the image's own quad
}

TEST_F(DrawTest, AWorldCanvasDrawsThroughTheCameraAndTakesNoPointers) {
    Entity& camera = scene().createEntity("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>().setOrthographicSize(2.7f);  // 100 pixels per world unit
    Entity& label = scene().createEntity("lable");
    // One unit right and one up of the camera's centre is (480 + 100, 270 - 100) on screen, as y
    // runs down there.
    label.setLocalPosition({1, 1, 0});
    Entity& world = scene().createEntity("Canvas", &label);
    world.addComponent<ui::RectTransform>().setSizeDelta({200, 50});
    world.addComponent<ui::Canvas>().setRenderMode(ui::RenderMode::WorldSpace);
    world.setLocalScale({0.01f, 0.01f, 1});  // 1 canvas pixel = 0.01 world units
    auto& caption = image("caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &world);
    draw();
    ASSERT_EQ(r.calls.size(), 1u);
    // 2 x 0.5 world units around (1, 1): 200 x 50 screen pixels around (580, 170).
    EXPECT_NEAR(minX(r.calls[0]), 480, 1e-2f);
    EXPECT_NEAR(maxX(r.calls[0]), 680, 1e-2f);
    // The point is the middle of the drawn caption, so a miss cannot come from aiming beside it.
    EXPECT_EQ(ui().raycast({580, 170}), nullptr);
    (void)caption;
}

TEST_F(DrawTest, SoftwareFrameShowsTheFilledBarAndTheText) {
    std::unique_ptr<Renderer> sw;
    try {
        SdlRendererConfig cfg;
        cfg.target = SdlRendererConfig::Target::Surface;
        cfg.width = 960;
        cfg.height = 540;
        sw = createSdlRenderer(cfg);
    } catch (const std::exception& e) {
        // Creating the renderer can throw on a machine that lacks support for it; the test is then
        // skipped, not failed.
        GTEST_SKIP() << "no software renderer here: " << e.what();
    }
    auto& back = image("back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    back.setColor(Color::rgb8(7, 11, 26));
    auto& frameImg =
        image("frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {404, 44}, {0, 100}});
    frameImg.setColor(Color::rgb8(61, 224, 255));
    auto& bar =
        image("hp", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {}}, &frameImg.entity());
    bar.setColor(Color::rgb8(255, 60, 90));
    // The bar leaves a border of 2 pixels of its 404x44 parent. Being 100 above the centre, both
    // are centred on y = 170, and half a fill covers x 280 to 480.
    bar.type = ui::ImageType::Filled;
    bar.setFillAmount(0.5f);
    auto& label = rect("label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 80}, {0, -20}})
                      .entity()
                      .addComponent<ui::Text>("剩余敌人：<color=#ffb000>12</color> <b>星区</b>");
    label.setFontSize(40);
    label.setAlignment(ui::Alignment::MiddleCenter);
    // draw() would render into the recorder, so the layout it normally does is asked for here.
    ui().layout();
    sw->beginFrame(Color::black());
    RenderSystem::drawScene(&scene(), *sw);
    sd::Image shot;
    // Read before endFrame(), while the finished picture is still in the target; presenting may
    // discard it.
    ASSERT_TRUE(sw->readPixels(shot));
    sw->endFrame();
    if (const char* dir = std::getenv("SD_BINARY_DIR"))
        shot.savePng(std::filesystem::path(dir) / "ui_draw.png");

    // Bar: filled half left of the centre (x 280..480 at y 170), empty half right of it.
    const Color filled = shot.pixel(300, 170), empty = shot.pixel(660, 170);
    // The bar's red is 255 of 255 and its green 60, about 0.24. The frame's cyan has red 61, also
    // about 0.24, and full blue, so the limits separate the two clearly.
    EXPECT_GT(filled.r, 0.9f);
    EXPECT_LT(filled.g, 0.4f);
    EXPECT_LT(empty.r, 0.4f);  // the frame's cyan shows through
    EXPECT_GT(empty.b, 0.9f);
    // Some glyph pixels are lit in the text's row, nothing far outside it.
    int lit = 0;
    // The label is 600 wide and centred 20 below the middle, at y = 290, so this scans its full
    // width and the 40 rows around its centre, every second one. The background's green is 11 of
    // 255, about 0.04, so it never counts as lit.
    for (int x = 180; x < 780; ++x)
        for (int y = 270; y < 310; y += 2)
            if (shot.pixel(x, y).g > 0.5f) ++lit;
    EXPECT_GT(lit, 50);
    // A point left of the label and below it, where only the background is drawn.
    EXPECT_LT(shot.pixel(100, 400).g, 0.1f);
}

}  // namespace
