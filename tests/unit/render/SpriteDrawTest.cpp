// Sprites through the render pass: draw order, placement on screen, culling, lines and the
// screen-space overlays after the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "tests/support/EngineFixture.h"
#include "tests/unit/render/RecordingRenderer.h"

using namespace sd;

namespace {

// A 100 x 50 pixel sprite: one by half a world unit.
Sprite testSprite() {
    return Sprite::fromImage(Image(100, 50, Color::white()), 100.0f);
}

// Fixes the numbers the pixel checks rest on: orthographic size 5 puts 10 world units on 720
// pixels, so a unit is 72 pixels and the world origin lands at (640, 360). World y goes up and
// screen y goes down.
class SpriteDrawTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::setSize(1280, 720);
    }
    // The screen size is static state, so it is reset here to keep it from reaching later tests.
    void TearDown() override {
        Screen::reset();
        EngineFixture::TearDown();
    }
    Scene& sceneWithCamera(const std::function<void(Scene&)>& more) {
        return makeScene([&](Scene& s) {
            Entity& cam = s.createEntity("cam");
            cam.setLocalPosition({0, 0, -10});
            cam.addComponent<Camera>().setOrthographicSize(5);
            more(s);
        });
    }
    SpriteRenderer& addSprite(Scene& s, const std::string& name, int order, Vec3 pos = {}) {
        Entity& e = s.createEntity(name);
        e.setLocalPosition(pos);
        auto& sr = e.addComponent<SpriteRenderer>(testSprite());
        sr.setSortingOrder(order);
        return sr;
    }
};

// Casts sideways from the drawable interface to Component to reach the entity. A drawable that is
// not a Component would give a null pointer here, so pass just component-based ones.
std::vector<std::string> names(const std::vector<const WorldDrawable*>& order) {
    std::vector<std::string> out;
    for (auto* d : order) out.push_back(dynamic_cast<const Component*>(d)->entity().name());
    return out;
}

// Sprites are added out of order with ties at 0 and 5; a tie must keep creation order, so b0 comes
// before b1 and top before top2.
TEST_F(SpriteDrawTest, DrawOrderIsSortingOrderThenCreation) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        addSprite(sc, "b0", 0);
        addSprite(sc, "top", 5);
        addSprite(sc, "back", -3);
        addSprite(sc, "b1", 0);
        addSprite(sc, "top2", 5);
    });
    auto& rs = s.system<RenderSystem>();
    EXPECT_EQ(names(rs.worldDrawOrder()),
              (std::vector<std::string>{"back", "b0", "b1", "top", "top2"}));

    // Changing an order re-sorts; disabling removes; re-enabling keeps the creation rank.
    s.find("top2")->getComponent<SpriteRenderer>()->setSortingOrder(-10);
    s.find("b0")->getComponent<SpriteRenderer>()->setEnabled(false);
    EXPECT_EQ(names(rs.worldDrawOrder()), (std::vector<std::string>{"top2", "back", "b1", "top"}));
    s.find("b0")->getComponent<SpriteRenderer>()->setEnabled(true);
    EXPECT_EQ(names(rs.worldDrawOrder()),
              (std::vector<std::string>{"top2", "back", "b0", "b1", "top"}));
    // Deactivating the entity takes its sprite out of the list just as disabling the component
    // does, and the count drops from 5 to 4.
    s.find("b1")->setActive(false);
    EXPECT_EQ(rs.worldCount(), 4);
    EXPECT_EQ(names(rs.worldDrawOrder()), (std::vector<std::string>{"top2", "back", "b0", "top"}));
    // A new order alone, nothing added or removed, re-sorts too.
    s.find("top")->getComponent<SpriteRenderer>()->setSortingOrder(-20);
    EXPECT_EQ(names(rs.worldDrawOrder()), (std::vector<std::string>{"top", "top2", "back", "b0"}));

    test::RecordingRenderer r;
    RenderSystem::drawScene(&s, r);
    ASSERT_EQ(r.quads.size(), 4u);
}

TEST_F(SpriteDrawTest, PlacesRotatesScalesAndFlipsOnScreen) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        SpriteRenderer& sr = addSprite(sc, "ship", 0, {1, 2, 0});
        sr.entity().setLocalEulerAngles({0, 0, 90});
        sr.entity().setLocalScale({-2, 1, 1});
        sr.setColor(Color(1, 0, 0, 0.5f));
    });
    test::RecordingRenderer r;
    RenderSystem::drawScene(&s, r);
    ASSERT_EQ(r.quads.size(), 1u);
    const QuadDraw& q = r.quads[0];
    // World (1, 2) is 72 pixels right of and 144 above the centre, which gives screen (712, 216).
    EXPECT_NEAR(q.position.x, 640 + 72, 1e-3f);
    EXPECT_NEAR(q.position.y, 360 - 144, 1e-3f);
    EXPECT_NEAR(q.size.x, 2 * 72, 1e-3f);  // 1 unit wide, scale 2
    EXPECT_NEAR(q.size.y, 0.5f * 72, 1e-3f);
    EXPECT_NEAR(q.angle, -90, 1e-3f);  // counter-clockwise in the world, clockwise number on screen
    EXPECT_TRUE(q.flipX);              // negative scale mirrors
    EXPECT_FALSE(q.flipY);
    EXPECT_EQ(q.tint, Color(1, 0, 0, 0.5f));
    // size() includes the scale by magnitude but neither its sign nor the rotation: 1 x 0.5 scaled
    // by (-2, 1) gives 2 x 0.5.
    EXPECT_EQ(s.find("ship")->getComponent<SpriteRenderer>()->size(), Vec2(2, 0.5f));
}

// The view reaches about 8.89 units sideways and 5 up from the centre. The sprite at (8, 4.8)
// spans 4.55 to 5.05 in height, so it crosses the top edge and must still be drawn, while the one
// at x = 20 starts at 19.5. Zero alpha and a missing sprite are skipped although both sit in
// mid-view.
TEST_F(SpriteDrawTest, SkipsSpritesOutsideTheViewAndInvisibleOnes) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        addSprite(sc, "in", 0, {8, 4.8f, 0});  // corner, partly visible
        addSprite(sc, "out", 0, {20, 0, 0});
        addSprite(sc, "clear", 0).setColor(Color(1, 1, 1, 0));
        addSprite(sc, "empty", 0).setSprite(Sprite{});
    });
    test::RecordingRenderer r;
    RenderSystem::drawScene(&s, r);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_NEAR(r.quads[0].position.x, 640 + 8 * 72, 1e-3f);
}

TEST_F(SpriteDrawTest, LineWidthsAndColoursRunAlongTheLine) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        auto& line = sc.createEntity("line").addComponent<LineRenderer>();
        line.setPositions({{0, 0, 0}, {2, 0, 0}});
        line.setStartWidth(1.0f);
        line.setEndWidth(0.5f);
        line.setStartColor(Color::red());
        line.setEndColor(Color::blue());
    });
    test::RecordingRenderer r;
    RenderSystem::drawScene(&s, r);
    ASSERT_EQ(r.triangles.size(), 1u);
    const auto& t = r.triangles[0];
    // Two vertices for each point, one on either side of the line: 0 and 1 at the start, 2 and 3
    // at the end. The distance within a pair is the width there, 72 pixels for 1 unit and 36 for
    // 0.5.
    ASSERT_EQ(t.vertices.size(), 4u);
    ASSERT_EQ(t.indices.size(), 6u);
    EXPECT_NEAR(std::abs(t.vertices[0].position.y - t.vertices[1].position.y), 72.0f, 1e-3f);
    EXPECT_NEAR(std::abs(t.vertices[2].position.y - t.vertices[3].position.y), 36.0f, 1e-3f);
    EXPECT_EQ(t.vertices[0].color, Color::red());
    EXPECT_EQ(t.vertices[3].color, Color::blue());
}

TEST_F(SpriteDrawTest, LocalLinesFollowTheirEntityAndLoopsClose) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        Entity& e = sc.createEntity("line");
        e.setLocalPosition({1, 0, 0});
        auto& line = e.addComponent<LineRenderer>();
        line.setUseWorldSpace(false);
        line.setPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        line.setLoop(true);
    });
    auto* line = s.find("line")->getComponent<LineRenderer>();
    // The local point (0, 0, 0) is moved by the entity's position (1, 0, 0).
    EXPECT_EQ(line->worldPoints()[0], Vec3(1, 0, 0));
    test::RecordingRenderer r;
    RenderSystem::drawScene(&s, r);
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_EQ(r.triangles[0].vertices.size(), 8u);  // 3 points and the closing one
    // Four points make three segments, each of two triangles: 3 x 6 = 18 indices.
    EXPECT_EQ(r.triangles[0].indices.size(), 18u);
}

TEST_F(SpriteDrawTest, WorldTextSitsOnItsPivotAndFollowsTheCameraScale) {
    Scene& s = sceneWithCamera([&](Scene& sc) {
        Entity& e = sc.createEntity("label");
        e.setLocalPosition({2, 1, 0});
        auto& t = e.addComponent<TextMesh>("信号<color=#ff0000>源</color>");
        t.setSize(0.5f);
        t.setColor(Color(1, 1, 1, 0.5f));
    });
    test::RecordingRenderer r;
    try {
        RenderSystem::drawScene(&s, r);
    } catch (const std::exception& e) {
        // Text needs a font once it is drawn, so a machine without one shows up as an exception
        // from the draw and skips the test.
        GTEST_SKIP() << e.what();  // no CJK font on this machine
    }
    ASSERT_EQ(r.triangles.size(), 1u);
    const auto& v = r.triangles[0].vertices;
    // Six vertices a glyph, so the tagged third character starts at vertex 12, which the colour
    // check below relies on.
    ASSERT_EQ(v.size(), 18u);  // three glyphs
    // The bounds start inside out so that the first vertex replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& p : v) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    // Centred on (2, 1): screen (784, 288); three characters of about 0.5 units = 108 px.
    EXPECT_NEAR((x0 + x1) / 2, 784, 4);
    EXPECT_NEAR((y0 + y1) / 2, 288, 6);
    EXPECT_NEAR(x1 - x0, 108, 10);
    EXPECT_EQ(v[0].color, Color(1, 1, 1, 0.5f));   // untagged: the text's colour
    EXPECT_EQ(v[12].color, Color(1, 0, 0, 0.5f));  // tagged: its own colour, the text's alpha
}

// Writes its name to a log instead of drawing. The log is borrowed and must outlive the overlay;
// sharing one log between overlays is what makes their order visible.
struct Overlay : ScreenDrawable {
    Overlay(std::vector<std::string>* l, std::string n, int o)
        : log(l), name(std::move(n)), order(o) {}
    std::vector<std::string>* log;
    std::string name;
    int order;
    int screenOrder() const override { return order; }
    void drawScreen(Renderer&) override { log->push_back(name); }
};

TEST_F(SpriteDrawTest, ScreenOverlaysDrawAfterTheWorldInTheirOrder) {
    Scene& s = sceneWithCamera([&](Scene& sc) { addSprite(sc, "a", 0); });
    std::vector<std::string> log;
    Overlay hud(&log, "hud", 10), debug(&log, "debug", 100), under(&log, "under", -1);
    auto& rs = s.system<RenderSystem>();
    // Registered as 100, 10, -1, so the expected result can come from screenOrder() and not from
    // the order of adding.
    rs.addScreen(debug);
    rs.addScreen(hud);
    rs.addScreen(under);
    rs.addScreen(hud);  // twice is once
    test::RecordingRenderer r;
    rs.draw(r);
    EXPECT_EQ(log, (std::vector<std::string>{"under", "hud", "debug"}));
    EXPECT_EQ(r.quads.size(), 1u);
    // One removal is enough although hud was added twice.
    rs.removeScreen(hud);
    log.clear();
    rs.draw(r);
    EXPECT_EQ(log, (std::vector<std::string>{"under", "debug"}));
}

TEST_F(SpriteDrawTest, AWholeScreenEffectTakesTheOverlaysInTheWorldOnlyOneLeavesThemOut) {
    Scene& s = sceneWithCamera([&](Scene& sc) { addSprite(sc, "a", 0); });
    std::vector<std::string> log;
    Overlay hud(&log, "hud", 10);
    auto& rs = s.system<RenderSystem>();
    rs.addScreen(hud);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto effect = std::make_shared<PostEffect>("AnalogGlitch");
    cam->setPostEffect(effect);
    test::RecordingRenderer r;
    // The recorder and the overlay write to the same log, so the place of hud relative to the two
    // effect marks tells whether the effect covers it.
    r.effectLog = &log;
    struct Case {
        bool enabled, wholeScreen;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, false, {"effect>", "<effect", "hud"}},
        {true, true, {"effect>", "hud", "<effect"}},
        {false, true, {"hud"}},  // a disabled effect costs no pass at all
    };
    for (const Case& c : cases) {
        // The camera shares this effect object, so changing it here reaches the next draw without
        // setting it again.
        effect->setEnabled(c.enabled);
        effect->setCoversScreen(c.wholeScreen);
        log.clear();
        rs.draw(r);
        EXPECT_EQ(log, c.expected) << c.enabled << c.wholeScreen;
    }
}

TEST(RendererClip, NestedClipsIntersectAndPopRestores) {
    test::RecordingRenderer r;
    r.pushClip({0, 0, 100, 100});
    r.pushClip({50, 50, 100, 100});
    // The first clip ends at 100 and the second starts at 50 both ways, leaving a 50 x 50 overlap.
    // The last two numbers are width and height, not a far corner.
    EXPECT_EQ(r.currentClip(), (IntRect{50, 50, 50, 50}));
    r.popClip();
    EXPECT_EQ(r.currentClip(), (IntRect{0, 0, 100, 100}));
    r.popClip();
    r.popClip();  // unbalanced pop is harmless
    EXPECT_EQ(r.clipDepth(), 0);
    // IntRect{} is how the recorder notes a null clip, so the last change applied was to lift
    // clipping.
    EXPECT_EQ(r.clipsApplied.back(), IntRect{});
}

}  // namespace
