// Value mapping of sliders and scrollbars, scroll views with fitted content, and the joystick.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

class WidgetsTest : public UiFixture {
protected:
    // A 400 x 20 track centred on the screen (x 280..680) with a fill and a handle.
    ui::Slider& makeSlider() {
        auto& bg = image("slider", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20}, {}});
        auto& fill = rect("fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &bg.entity());
        auto& handle = rect("handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {20, 0}, {}}, &bg.entity());
        auto& s = bg.entity().addComponent<ui::Slider>();
        s.setFillRect(&fill);
        s.setHandleRect(&handle);
        return s;
    }
};

TEST_F(WidgetsTest, SliderMapsPointerAndValueBothWays) {
    ui::Slider& s = makeSlider();
    std::vector<float> seen;
    s.onValueChanged().addListener([&](float v) { seen.push_back(v); });
    s.setRange(10, 20);  // the value moves into the new range, and says so
    ui().layout();
    EXPECT_FLOAT_EQ(s.value(), 10);

    InputInjector::touchDown(1, {380, 270});  // a quarter along the track
    frame();
    EXPECT_NEAR(s.value(), 12.5f, 1e-4f);
    InputInjector::touchMove(1, {900, 270});  // beyond the end: clamped
    frame();
    EXPECT_FLOAT_EQ(s.value(), 20);
    InputInjector::touchUp(1, {900, 270});
    frame();
    EXPECT_EQ(seen, (std::vector<float>{10, 12.5f, 20}));

    // The fill spans the value, the handle sits on it.
    s.setValue(15);
    ui().layout();
    EXPECT_FLOAT_EQ(s.fillRect()->anchorMax().x, 0.5f);
    EXPECT_NEAR(s.handleRect()->worldCorners()[0].x, 480 - 10, 1e-3f);

    s.setWholeNumbers(true);
    s.setValue(13.6f);
    EXPECT_FLOAT_EQ(s.value(), 14);
    s.setValueWithoutNotify(11);
    EXPECT_EQ(seen.back(), 14);  // no notice for the silent set
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.1f);

    s.direction = ui::SliderDirection::RightToLeft;
    s.setWholeNumbers(false);
    InputInjector::tap(1, {380, 270});  // a quarter from the left is 3/4 from the right
    frame();
    EXPECT_NEAR(s.value(), 17.5f, 1e-4f);
}

TEST_F(WidgetsTest, ScrollbarHandleCoversSizeAtValue) {
    auto& track = image("track", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20}, {}});
    auto& handle = image("handle", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &track.entity());
    auto& bar = track.entity().addComponent<ui::Scrollbar>();
    bar.setHandleRect(&handle.rectTransform());

    struct Case {
        float value, size;
        float lo, hi;  // handle anchors
    };
    const Case cases[] = {
        {0.0f, 0.25f, 0.0f, 0.25f}, {1.0f, 0.25f, 0.75f, 1.0f}, {0.5f, 0.5f, 0.25f, 0.75f},
        {0.0f, 1.7f, 0.0f, 1.0f},   // sizes above 1 act as 1 (an experience bar growing)
        {2.0f, -1.0f, 1.0f, 1.0f},  // value above 1 and a negative size clamp
    };
    for (const Case& c : cases) {
        bar.setSize(c.size);
        bar.setValue(c.value);
        EXPECT_FLOAT_EQ(handle.rectTransform().anchorMin().x, c.lo) << c.value << "/" << c.size;
        EXPECT_FLOAT_EQ(handle.rectTransform().anchorMax().x, c.hi) << c.value << "/" << c.size;
    }

    // Dragging the handle keeps the grab point under the finger.
    bar.setSize(0.25f);
    bar.setValue(0);
    ui().layout();  // handle covers x 280..380
    InputInjector::touchDown(1, {300, 270});
    InputInjector::touchMove(1, {450, 270});  // moved by 150 of the 300 free pixels
    frame();
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
    InputInjector::touchUp(1, {450, 270});
    // Pressing the track beside the handle centres the handle there.
    InputInjector::tap(2, {630, 270});
    frame();
    EXPECT_NEAR(bar.value(), (350.0f - 50.0f) / 300.0f, 1e-4f);
    bar.setNumberOfSteps(3);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(WidgetsTest, ScrollViewFitsItsContentAndReportsTheNormalisedPosition) {
    auto& view = image("view", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {}});
    view.entity().addComponent<ui::RectMask>();
    auto& scroll = view.entity().addComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    auto& content = rect("content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {}}, &view.entity());
    scroll.setContent(&content);
    auto& group = content.entity().addComponent<ui::VerticalLayoutGroup>();
    group.padding = {5, 5, 10, 10};
    group.spacing = 4;
    group.childForceExpandHeight = false;
    content.entity().addComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
    auto& barTrack = rect("bar", {{1, 0}, {1, 1}, {1, 0.5f}, {10, 0}, {}}, &view.entity());
    auto& barHandle =
        rect("handle", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &barTrack.entity());
    auto& bar = barTrack.entity().addComponent<ui::Scrollbar>();
    bar.direction = ui::ScrollbarDirection::BottomToTop;
    bar.setHandleRect(&barHandle);
    scroll.setVerticalScrollbar(&bar);
    std::vector<Vec2> moves;
    scroll.onValueChanged().addListener([&](Vec2 p) { moves.push_back(p); });

    std::vector<ui::RectTransform*> rows;
    for (int i = 0; i < 10; ++i) {
        auto& row = image("row", {}, &content.entity());
        row.entity().addComponent<ui::LayoutElement>().preferredHeight = 36;
        rows.push_back(&row.rectTransform());
    }
    frame();
    // 10 rows of 36, 9 gaps of 4, padding 10 + 10.
    EXPECT_FLOAT_EQ(content.size().y, 10 * 36 + 9 * 4 + 20);
    EXPECT_FLOAT_EQ(rows[0]->size().x, 300 - 10);
    EXPECT_NEAR(rows[0]->worldCorners()[1].y, 170 + 10, 1e-3f);  // first row under the padding
    EXPECT_NEAR(rows[1]->worldCorners()[1].y, 170 + 10 + 40, 1e-3f);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);  // at the top
    EXPECT_NEAR(bar.size(), 200.0f / 416.0f, 1e-4f);

    scroll.setVerticalNormalizedPosition(0);  // to the bottom
    EXPECT_NEAR(content.anchoredPosition().y, 216, 1e-3f);
    EXPECT_NEAR(bar.value(), 0.0f, 1e-4f);
    scroll.setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.anchoredPosition().y, 108, 1e-3f);

    // The wheel moves it by scrollSensitivity a notch, clamped at the ends.
    InputInjector::mouseMove({480, 270});
    InputInjector::wheel(1);  // up: towards the top
    frame();
    EXPECT_NEAR(content.anchoredPosition().y, 108 - 30, 1e-3f);
    InputInjector::wheel(10);
    frame();
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);
    ASSERT_FALSE(moves.empty());
    EXPECT_FLOAT_EQ(moves.back().y, 1.0f);

    // Dragging the scrollbar scrolls the view.
    bar.setValue(0.25f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.25f, 1e-4f);

    // Rows removed: the content shrinks below the view and goes back to the top.
    for (int i = 2; i < 10; ++i) rows[i]->entity().destroy();
    frame(2);
    EXPECT_FLOAT_EQ(content.size().y, 2 * 36 + 4 + 20);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);
}

TEST_F(WidgetsTest, JoystickAxesStayInRangeHonourTheDeadZoneAndReset) {
    auto& ring = image("ring", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    auto& knob =
        image("knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {}}, &ring.entity());
    auto& stick = ring.entity().addComponent<ui::Joystick>();
    stick.setHandle(&knob.rectTransform());
    stick.keyboardFallback = false;
    stick.deadZone = 0.2f;
    ui().layout();
    const Vec2 c{480, 270};

    struct Case {
        Vec2 finger;  // offset from the centre, screen pixels (y down)
        Vec2 axes;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}},            // inside the dead zone
        {{60, 0}, {0.6f, 0}},         //
        {{0, 80}, {0, -0.8f}},        // below the centre: vertical negative
        {{300, -400}, {0.6f, 0.8f}},  // outside the ring: unit direction
        {{-1000, 0}, {-1, 0}},
    };
    InputInjector::touchDown(3, c);
    frame();
    for (const Case& k : cases) {
        InputInjector::touchMove(3, c + k.finger);
        frame();
        EXPECT_NEAR(stick.horizontal(), k.axes.x, 1e-4f) << k.finger.x << "," << k.finger.y;
        EXPECT_NEAR(stick.vertical(), k.axes.y, 1e-4f) << k.finger.x << "," << k.finger.y;
        EXPECT_LE(stick.direction().length(), 1.0f + 1e-5f);
    }
    expectVec(knob.rectTransform().anchoredPosition(), {-100, 0});

    stick.resetKnob();  // the game's clearJoy
    EXPECT_EQ(stick.direction(), Vec2{});
    expectVec(knob.rectTransform().anchoredPosition(), {0, 0});
    InputInjector::touchMove(3, c + Vec2{0, -50});  // the finger is still down
    frame();
    EXPECT_NEAR(stick.vertical(), 0.5f, 1e-4f);

    stick.axisOptions = ui::AxisOptions::Horizontal;
    InputInjector::touchMove(3, c + Vec2{30, -90});
    frame();
    EXPECT_NEAR(stick.horizontal(), 0.3f, 1e-4f);
    EXPECT_EQ(stick.vertical(), 0.0f);

    // Deactivating the joystick (hiding the controls) releases it.
    ring.entity().setActive(false);
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(stick.direction(), Vec2{});
}

TEST_F(WidgetsTest, JoystickFallsBackToKeysAndTheGamepadWhenNoFingerHoldsIt) {
    auto& ring = image("ring", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    auto& stick = ring.entity().addComponent<ui::Joystick>();
    InputInjector::keyDown(Key::D);
    InputInjector::keyDown(Key::W);
    frame();
    EXPECT_NEAR(stick.horizontal(), 0.70711f, 1e-4f);  // unit length, not (1, 1)
    EXPECT_NEAR(stick.vertical(), 0.70711f, 1e-4f);
    InputInjector::keyUp(Key::D);
    InputInjector::keyUp(Key::W);
    InputInjector::gamepadStick({-0.5f, 0});
    frame();
    EXPECT_NEAR(stick.horizontal(), -0.5f, 1e-4f);
    InputInjector::touchDown(1, {480 + 50, 270});  // a finger takes over
    frame();
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
}

}  // namespace
