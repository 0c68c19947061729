// The scaler's match rule, and rects placed by anchors, pivots and sizes (in canvas pixels,
// checked through their world corners, which are screen pixels with y down).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

struct ScaleCase {
    int w, h;
    float match;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " match " << c.match;
}

class ScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase c = GetParam();
    ui::CanvasScaler s;
    s.setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(s.scaleFactorFor({static_cast<float>(c.w), static_cast<float>(c.h)}), c.scale,
                1e-4f)
        << c.w << "x" << c.h << " match " << c.match;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScalerTest,
    ::testing::Values(
        // the reference itself and a uniform double: every match gives the same
        ScaleCase{960, 540, 0.0f, 1.0f}, ScaleCase{960, 540, 1.5f, 1.0f},
        ScaleCase{1920, 1080, 0.0f, 2.0f}, ScaleCase{1920, 1080, 0.5f, 2.0f},
        ScaleCase{1280, 720, 1.0f, 4.0f / 3.0f},
        // twice as wide: width ratio 2, height ratio 1
        ScaleCase{1920, 540, 0.0f, 2.0f}, ScaleCase{1920, 540, 0.5f, 1.41421f},
        ScaleCase{1920, 540, 1.0f, 1.0f}, ScaleCase{1920, 540, 1.5f, 1.0f},
        // twice as tall
        ScaleCase{960, 1080, 0.0f, 1.0f}, ScaleCase{960, 1080, 0.5f, 1.41421f},
        ScaleCase{960, 1080, 1.0f, 2.0f}, ScaleCase{960, 1080, 3.0f, 2.0f},
        // a phone in landscape: 2.4375 wide, 2 high; 0.5 is the geometric mean
        ScaleCase{2340, 1080, 0.0f, 2.4375f}, ScaleCase{2340, 1080, 0.5f, 2.20794f},
        ScaleCase{2340, 1080, 1.0f, 2.0f}, ScaleCase{2340, 1080, 1.5f, 2.0f},
        // below 0 acts as 0
        ScaleCase{1920, 540, -0.5f, 2.0f}));

class CanvasLayoutTest : public UiFixture {};

TEST_F(CanvasLayoutTest, CanvasSpansTheScreenInCanvasPixels) {
    Screen::setSize(2340, 1080);
    scaler().setMatchWidthOrHeight(1.0f);
    ui().layout();
    expectVec(canvas().size(), {1170, 540});
    scaler().setMatchWidthOrHeight(0.0f);
    ui().layout();
    expectVec(canvas().size(), {960, 1080 / 2.4375f});
    // A rect pinned to the top-right corner lands on the screen's top-right pixel.
    auto& corner = rect("corner", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {}});
    ui().layout();
    expectVec(corner.worldCorners()[2], {2340, 0});
    expectVec(corner.worldCorners()[0], {2340 - 50 * 2.4375f, 50 * 2.4375f});
}

TEST_F(CanvasLayoutTest, PointAnchorsAndPivotsPlaceTheRect) {
    struct Case {
        RectDef def;
        Vec2 topLeft;      // screen pixels
        Vec2 bottomRight;  // screen pixels
    };
    const Case cases[] = {
        // top-left corner, pivot at its own top-left, 10 right and 20 down
        {{{0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}}, {10, 20}, {210, 120}},
        // centre anchor, pivot bottom-right: the rect ends at the screen's centre
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {100, 100}, {}}, {380, 170}, {480, 270}},
        // bottom edge centre, pivot centre, 30 up
        {{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {60, 40}, {0, 30}}, {450, 490}, {510, 530}},
    };
    for (const Case& c : cases) {
        auto& rt = rect("r", c.def);
        ui().layout();
        const auto w = rt.worldCorners();
        expectVec(w[1], c.topLeft);
        expectVec(w[3], c.bottomRight);
        rt.entity().destroy();
        frame();
    }
}

TEST_F(CanvasLayoutTest, StretchAnchorsFollowTheParentWithOffsets) {
    auto& panel = rect("panel");
    panel.stretch({10, 20}, {30, 40});  // left, bottom / right, top margins
    ui().layout();
    expectVec(panel.size(), {960 - 40, 540 - 60});
    expectVec(panel.worldCorners()[1], {10, 40});
    expectVec(panel.worldCorners()[3], {930, 520});
    expectVec(panel.offsetMin(), {10, 20});
    expectVec(panel.offsetMax(), {-30, -40});

    // A child pinned to the middle of the panel's right edge.
    auto& knob = rect("knob", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {}}, &panel.entity());
    ui().layout();
    expectVec(knob.worldCorners()[2], {930, 280 - 25});

    // The screen grows: the panel keeps its margins, the knob stays on its edge.
    Screen::setSize(1920, 1080);
    ui().layout();
    expectVec(panel.worldCorners()[3], {1860, 1040});
    expectVec(knob.worldCorners()[2], {1860, 560 - 50});
}

TEST_F(CanvasLayoutTest, ParentResizeKeepsAnchoredPositionAndTweensMoveLocalPosition) {
    auto& parent = rect("parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    auto& child = rect("child", {{1, 1}, {1, 1}, {1, 1}, {20, 20}, {-10, -10}}, &parent.entity());
    ui().layout();
    expectVec(child.worldCorners()[2], {480 + 100 - 10, 270 - 100 + 10});
    parent.setSizeDelta({400, 300});
    ui().layout();
    expectVec(child.anchoredPosition(), {-10, -10});
    expectVec(child.worldCorners()[2], {480 + 200 - 10, 270 - 150 + 10});

    // Moving the Entity directly (what a local-move tween does) shows in anchoredPosition.
    Vec3 lp = child.entity().localPosition();
    child.entity().setLocalPosition({lp.x, lp.y - 100, lp.z});
    expectVec(child.anchoredPosition(), {-10, -110});
    parent.setSizeDelta({200, 200});
    ui().layout();
    expectVec(child.anchoredPosition(), {-10, -110});
}

// Sizes are cached along the chain to the canvas: a change anywhere above shows at once, before
// any layout pass.
TEST_F(CanvasLayoutTest, NestedStretchedSizesFollowEveryChangeAbove) {
    auto& panel = rect("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {}});
    auto& other = rect("other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {}});
    auto& inner = rect("inner", {}, &panel.entity());
    inner.stretch({10, 10}, {10, 10});
    auto& leaf = rect("leaf", {}, &inner.entity());
    leaf.setAnchors({0, 0}, {0.5f, 1});
    leaf.setSizeDelta({0, 0});
    expectVec(leaf.size(), {190, 180});

    panel.setSizeDelta({600, 300});
    expectVec(leaf.size(), {290, 280});
    panel.setAnchors({0, 0}, {1, 0});  // stretched along the canvas's width
    expectVec(leaf.size(), {(960 + 600 - 20) / 2.0f, 280});
    inner.setAnchors({0, 0}, {0.5f, 1});
    expectVec(leaf.size(), {((960 + 600) / 2.0f - 20) / 2.0f, 280});
    inner.entity().setParent(&other.entity(), false);
    expectVec(leaf.size(), {(50 - 20) / 2.0f, 30});
    leaf.entity().setParent(&panel.entity(), false);
    expectVec(leaf.size(), {(960 + 600) / 2.0f, 300});
    Screen::setSize(1920, 1080);  // the canvas itself grows at the next pass
    ui().layout();
    expectVec(leaf.size(), {(960 + 600) / 2.0f, 300});
    expectVec(panel.size(), {960 + 600, 300});
}

TEST_F(CanvasLayoutTest, ScaledRectsHitWhereTheyAreDrawnAndFlatOnesNowhere) {
    auto& bar = rect("bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {100, 20}, {}});
    ui().layout();
    EXPECT_TRUE(bar.containsWorldPoint({490, 270}));
    bar.entity().setLocalScale({2, 1, 0});  // UI tweens often leave z at 0
    EXPECT_TRUE(bar.containsWorldPoint({650, 270}));
    Vec2 local;
    ASSERT_TRUE(bar.worldToLocal({680, 275}, local));
    expectVec(local, {100, -5});
    bar.entity().setLocalScale({0, 1, 1});  // a shutter closed to nothing
    EXPECT_FALSE(bar.containsWorldPoint({480, 270}));
}

TEST_F(CanvasLayoutTest, ReparentedRectKeepsAnchoredPositionUnlessWorldPlacementWasKept) {
    auto& a = rect("a", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {}});
    auto& b = rect("b", {{1, 1}, {1, 1}, {1, 1}, {300, 300}, {}});
    auto& item = rect("item", {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {-5, -5}}, &a.entity());
    ui().layout();
    item.entity().setParent(&b.entity(), false);
    ui().layout();
    expectVec(item.anchoredPosition(), {-5, -5});
    expectVec(item.worldCorners()[2], {955, 5});
    const Vec2 before = item.worldCorners()[0];
    item.entity().setParent(&a.entity(), true);
    ui().layout();
    expectVec(item.worldCorners()[0], before);
}

}  // namespace

namespace sd::test {
namespace {

class DirtyLayoutTest : public UiFixture {};

TEST_F(DirtyLayoutTest, OnlyACanvasWithAChangeIsLaidOutAndItsGroupFollowsTheChange) {
    // A column of two texts on the main canvas, and a second canvas that nothing touches.
    auto& column = rect("column", {{0, 1}, {0, 1}, {0, 1}, {200, 400}, {}});
    auto& group = column.entity().addComponent<ui::VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    auto& first = rect("first", {}, &column.entity()).entity().addComponent<ui::Text>("一行");
    auto& second = rect("second", {}, &column.entity());
    second.entity().addComponent<ui::Text>("第二");
    Entity& other = scene().createEntity("Other canvas");
    other.addComponent<ui::RectTransform>();
    other.addComponent<ui::Canvas>();
    frame(2);
    const float secondY = second.anchoredPosition().y;

    frame(1);
    EXPECT_EQ(ui().canvasesLaidOutThisFrame(), 0) << "nothing changed: no layout at all";

    first.setText("一行\n两行\n三行");  // taller: the second text moves down
    frame(1);
    EXPECT_EQ(ui().canvasesLaidOutThisFrame(), 1) << "only the canvas with the change";
    EXPECT_LT(second.anchoredPosition().y, secondY - 1.0f);

    first.entity().setActive(false);  // gone from the column: the second moves to the top
    frame(1);
    EXPECT_EQ(ui().canvasesLaidOutThisFrame(), 1);
    EXPECT_GT(second.anchoredPosition().y, secondY - 1.0f);

    Screen::setSize(1280, 720);  // a new screen size reaches every canvas
    frame(1);
    EXPECT_EQ(ui().canvasesLaidOutThisFrame(), 2);
}

// A frame's pass skips unmarked subtrees, but not one that a change above moved or resized:
// the column below is never touched itself, only the frame around it.
TEST_F(DirtyLayoutTest, AnUnmarkedSubtreeFollowsAResizeAbove) {
    auto& outer = rect("frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 300}, {}});
    auto& column = rect("column", {}, &outer.entity());
    column.stretch({10, 10}, {10, 10});
    auto& group = column.entity().addComponent<ui::VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childForceExpandHeight = true;
    auto& top = rect("top", {}, &column.entity());
    auto& bottom = rect("bottom", {}, &column.entity());
    auto& corner = rect("corner", {{1, 1}, {1, 1}, {1, 1}, {20, 20}, {}}, &bottom.entity());
    auto& sibling = rect("sibling", {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {}});
    frame(2);
    expectVec(top.size(), {180, 140});
    const Vec2 siblingAt = sibling.worldCorners()[0];

    outer.setSizeDelta({400, 500});
    frame(1);
    expectVec(top.size(), {380, 240});
    expectVec(bottom.size(), {380, 240});
    // The bottom half's top-right corner, in screen pixels (y down): the frame's top edge is
    // at 270 - 250, the column's 10 below it; the bottom half starts 240 further down.
    expectVec(corner.worldCorners()[2], {480 + 200 - 10, 270 - 250 + 10 + 240});
    expectVec(sibling.worldCorners()[0], siblingAt);

    outer.entity().setLocalScale({2, 2, 1});  // a scale moves no rect
    frame(1);
    expectVec(top.size(), {380, 240});
}

}  // namespace
}  // namespace sd::test
