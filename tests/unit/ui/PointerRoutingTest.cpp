// Pointer events reach the top-most target, per pointer, in arrival order: overlapping
// widgets, click rules, drags with deltas, and two fingers at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

// Writes every event it gets into a shared log as "<name>:<event>".
class Recorder : public Component,
                 public ui::PointerDownHandler,
                 public ui::PointerUpHandler,
                 public ui::PointerClickHandler,
                 public ui::BeginDragHandler,
                 public ui::DragHandler,
                 public ui::EndDragHandler {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void onPointerDown(const ui::PointerEvent& e) override { add("down", e); }
    void onPointerUp(const ui::PointerEvent& e) override { add("up", e); }
    void onPointerClick(const ui::PointerEvent& e) override { add("click", e); }
    void onBeginDrag(const ui::PointerEvent& e) override { add("begin", e); }
    void onDrag(const ui::PointerEvent& e) override {
        add("drag", e);
        dragSum += e.delta;
    }
    void onEndDrag(const ui::PointerEvent& e) override { add("end", e); }
    Vec2 dragSum;

private:
    void add(const char* what, const ui::PointerEvent& e) {
        log_.push_back(name_ + ":" + what + (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
    }
    std::vector<std::string>& log_;
    std::string name_;
};

class PointerRoutingTest : public UiFixture {
protected:
    Recorder& recorder(ui::Image& img, const std::string& name) {
        return img.entity().addComponent<Recorder>(log, name);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(PointerRoutingTest, TheTopMostTargetUnderThePointerGetsIt) {
    // back covers the screen; a and b overlap in the middle, b is the later sibling; c is a
    // child of a, which is drawn after a (on top of it) but before b.
    auto& back = image("back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    auto& a = image("a", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {-50, 0}});
    auto& c = image("c", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 40}, {}}, &a.entity());
    auto& b = image("b", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {50, 0}});
    recorder(back, "back");
    recorder(a, "a");
    recorder(b, "b");
    recorder(c, "c");
    ui().layout();

    struct Case {
        Vec2 at;
        const char* expect;
    };
    const Case cases[] = {
        {{480, 270}, "b:down"},   // a and b overlap: the later sibling wins
        {{400, 270}, "a:down"},   // only a
        {{340, 270}, "c:down"},   // a's child on top of a
        {{50, 50}, "back:down"},  // only the background
    };
    for (const Case& k : cases) {
        log.clear();
        InputInjector::touchDown(1, k.at);
        frame();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(k.expect) + "#1") << k.at.x << "," << k.at.y;
        InputInjector::touchUp(1, k.at);
        frame();
    }

    // A target that does not take raycasts lets the pointer through; so does a group that
    // does not block them; a higher sorting order puts a whole canvas on top.
    b.setRaycastTarget(false);
    EXPECT_EQ(ui().raycast({480, 270}), &a);
    auto& group = a.entity().addComponent<ui::CanvasGroup>();
    group.setBlocksRaycasts(false);
    EXPECT_EQ(ui().raycast({480, 270}), &back);

    Entity& overlay = scene().createEntity("Overlay");
    overlay.addComponent<ui::RectTransform>();
    auto& top = overlay.addComponent<ui::Canvas>();
    auto& cover = image("cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &overlay);
    ui().layout();
    top.setSortingOrder(-1);
    EXPECT_EQ(ui().raycast({50, 50}), &back);
    top.setSortingOrder(5);
    EXPECT_EQ(ui().raycast({50, 50}), &cover);
}

TEST_F(PointerRoutingTest, HitsOutsideAMaskedViewportAreClippedAway) {
    auto& viewport = image("viewport", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}});
    viewport.entity().addComponent<ui::RectMask>();
    auto& row =
        image("row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20}, {}}, &viewport.entity());
    ui().layout();
    EXPECT_EQ(ui().raycast({480, 270}), &row);
    EXPECT_EQ(ui().raycast({650, 270}), nullptr);  // the row sticks out of the viewport there
}

TEST_F(PointerRoutingTest, ClickNeedsUpOnTheSameTargetAndAnInteractableButton) {
    auto& left = image("left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {-100, 0}});
    auto& right = image("right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {100, 0}});
    auto& button = left.entity().addComponent<ui::Button>();
    recorder(right, "right");
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    ui().layout();
    const Vec2 onLeft{380, 270}, onRight{580, 270};

    InputInjector::tap(1, onLeft);
    frame();
    EXPECT_EQ(clicks, 1);

    // Down on the button, slide off and release over the other widget: no click there either.
    InputInjector::touchDown(1, onLeft);
    InputInjector::touchMove(1, onRight);
    InputInjector::touchUp(1, onRight);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, Log{});  // "right" never got the press, so neither up nor click

    // Coming back before the release still clicks.
    InputInjector::touchDown(1, onLeft);
    frame();
    InputInjector::touchMove(1, onRight);
    frame();
    InputInjector::touchMove(1, onLeft);
    InputInjector::touchUp(1, onLeft);
    frame();
    EXPECT_EQ(clicks, 2);

    button.setInteractable(false);
    InputInjector::tap(1, onLeft);
    frame();
    EXPECT_EQ(clicks, 2);
    button.setInteractable(true);
    left.entity().addComponent<ui::CanvasGroup>().setInteractable(false);
    InputInjector::tap(1, onLeft);
    frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button.currentState(), ui::SelectionState::Disabled);
}

TEST_F(PointerRoutingTest, DragBeginsAfterTheThresholdAndItsDeltasAddUpToTheMovement) {
    auto& card = image("card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    Recorder& r = recorder(card, "card");
    ui().layout();
    InputInjector::touchDown(1, {480, 270});
    InputInjector::touchMove(1, {484, 270});  // under 10 pixels: not yet a drag
    frame();
    EXPECT_EQ(log, (Log{"card:down#1"}));
    InputInjector::touchMove(1, {495, 272});
    InputInjector::touchMove(1, {530, 260});
    frame();
    InputInjector::touchUp(1, {530, 260});
    frame();
    EXPECT_EQ(log, (Log{"card:down#1", "card:begin#1", "card:drag#1", "card:drag#1", "card:up#1",
                        "card:click#1", "card:end#1"}));
    expectVec(r.dragSum, {50, -10});
}

TEST_F(PointerRoutingTest, DraggingAListStartedOnAButtonDoesNotClickIt) {
    auto& view = image("view", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {}});
    auto& scroll = view.entity().addComponent<ui::ScrollRect>();
    auto& content = rect("content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {}}, &view.entity());
    scroll.setContent(&content);
    scroll.horizontal = false;
    auto& row = image("row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {}}, &content.entity());
    auto& button = row.entity().addComponent<ui::Button>();
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    ui().layout();
    const Vec2 onRow{480, 195};  // 25 pixels below the view's top edge at 170
    ASSERT_EQ(ui().raycast(onRow), &row);

    InputInjector::touchDown(1, onRow);
    frame();
    EXPECT_TRUE(button.isPressed());
    InputInjector::touchMove(1, {480, 150});  // up by 45: the list scrolls
    frame();
    EXPECT_FALSE(button.isPressed());
    InputInjector::touchUp(1, {480, 150});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.anchoredPosition().y, 45, 1e-3f);

    InputInjector::tap(1, {480, 150});  // a plain tap on the row, now at 125..175, clicks
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, OneFingerSteersTheJoystickWhileAnotherPressesAButton) {
    auto& ring = image("ring", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {150, 150}});
    auto& knob =
        image("knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {}}, &ring.entity());
    auto& stick = ring.entity().addComponent<ui::Joystick>();
    stick.setHandle(&knob.rectTransform());
    stick.keyboardFallback = false;
    auto& fire = image("fire", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {120, 120}, {-150, 150}});
    recorder(fire, "fire");
    ui().layout();
    const Vec2 ringCentre{150, 540 - 150}, fireCentre{960 - 150, 540 - 150};

    InputInjector::touchDown(1, ringCentre);
    InputInjector::touchMove(1, ringCentre + Vec2{50, 0});
    frame();
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick.vertical(), 0.0f, 1e-4f);

    InputInjector::touchDown(2, fireCentre);
    InputInjector::touchMove(1, ringCentre + Vec2{0, -300});  // far up (screen y down)
    frame();
    EXPECT_EQ(log, (Log{"fire:down#2"}));
    EXPECT_NEAR(stick.horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-4f);  // clamped to the ring
    expectVec(knob.rectTransform().anchoredPosition(), {0, 100});

    InputInjector::touchUp(2, fireCentre);
    frame();
    EXPECT_EQ(log, (Log{"fire:down#2", "fire:up#2", "fire:click#2"}));
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-4f);  // the steering finger is still down

    InputInjector::touchUp(1, ringCentre + Vec2{0, -300});
    frame();
    EXPECT_EQ(stick.direction(), Vec2{});
    expectVec(knob.rectTransform().anchoredPosition(), {0, 0});
}

}  // namespace

namespace {

// A panel that holds the input takes every pointer on its own canvas; the screens' widgets get
// nothing, a press begun on them when the panel opens is let go unclicked, and they work again
// once the panel has gone.
TEST_F(PointerRoutingTest, ACaptureTakesThePointersOnlyForItsOwnCanvas) {
    auto& game = image("game", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    auto& gameButton = game.entity().addComponent<ui::Button>();
    int gameClicks = 0;
    gameButton.onClick().addListener([&] { ++gameClicks; });

    // The panel's canvas: a small button at the top-left, nothing over the middle.
    Entity& panelRoot = scene().createEntity("Panel");
    panelRoot.addComponent<ui::RectTransform>();
    auto& panelCanvas = panelRoot.addComponent<ui::Canvas>();
    panelCanvas.setSortingOrder(100);
    auto& close = image("close", {{0, 1}, {0, 1}, {0, 1}, {80, 40}, {10, -10}}, &panelRoot);
    auto& closeButton = close.entity().addComponent<ui::Button>();
    int closeClicks = 0;
    closeButton.onClick().addListener([&] { ++closeClicks; });
    ui().layout();
    const Vec2 middle{480, 270}, onClose{50, 30};

    // Unbound, the panel's canvas is the screens' like any other.
    InputInjector::tap(1, onClose);
    frame();
    EXPECT_EQ(closeClicks, 1);

    // A finger is down on the game's button when the panel takes the input.
    InputInjector::touchDown(1, middle);
    frame();
    EXPECT_EQ(gameButton.currentState(), ui::SelectionState::Pressed);
    auto capture = std::make_unique<InputCapture>();
    panelCanvas.setInputCapture(capture->id());
    InputInjector::touchUp(1, middle);
    frame();
    EXPECT_EQ(gameClicks, 0) << "the press was let go, not clicked";
    EXPECT_EQ(gameButton.currentState(), ui::SelectionState::Normal);

    // Taps through the panel's empty middle reach nothing below; its own button works.
    InputInjector::tap(2, middle);
    InputInjector::tap(0, onClose);
    frame();
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(closeClicks, 2);

    // The panel's button closes it: the rest of that frame's taps go to nobody.
    closeButton.onClick().addListener([&] { capture.reset(); });
    InputInjector::tap(0, onClose);
    InputInjector::tap(1, middle);
    frame();
    EXPECT_EQ(closeClicks, 3);
    EXPECT_EQ(gameClicks, 0);

    // Gone: the game's button is the screens' again, the panel's canvas (still bound to the old
    // capture) takes nothing.
    InputInjector::tap(1, middle);
    InputInjector::tap(0, onClose);
    frame();
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(closeClicks, 3);
}

}  // namespace
