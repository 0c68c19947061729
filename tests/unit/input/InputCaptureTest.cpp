// Modal input: a capture alone sees the input while it holds it, the screens see nothing, the
// hand-over both ways leaks no held key as a press, captures stack, and the frame hook (replays)
// and the player-input check still see every event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/input/InputInjector.h"

using namespace sd;

namespace {

class InputCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override {
        Input::setFrameHook({});
        Input::reset();
    }
    static void frame() { Input::applyQueuedEvents(); }

    // Everything a reader could see of one of each kind of input.
    static bool seesAnything(const InputView& v) {
        return v.getKey(Key::Enter) || v.getKeyDown(Key::Enter) || v.getKeyUp(Key::Enter) ||
               v.gamepadButton(Input::kPadA) || v.gamepadButtonDown(Input::kPadA) ||
               v.gamepadStick().length() > 0 || !v.touches().empty() || v.wheelDelta().length() > 0 ||
               !v.textThisFrame().empty() || !v.composition().text.empty() || !v.events().empty() ||
               v.moveAxis().length() > 0;
    }
    static void sendOneOfEach() {
        InputInjector::keyDown(Key::Enter);
        InputInjector::keyDown(Key::D);
        InputInjector::gamepadButton(Input::kPadA, true);
        InputInjector::gamepadStick({0.9f, 0});
        InputInjector::touchDown(1, {100, 100});
        InputInjector::wheel(1);
        InputInjector::typeText("名");
        InputInjector::compose("ming");
    }
};

TEST_F(InputCaptureTest, WhileACaptureHoldsTheInputTheScreensSeeNothingOfAnyKind) {
    auto capture = std::make_unique<InputCapture>();
    EXPECT_TRUE(capture->holds());
    EXPECT_EQ(Input::captureTop(), capture->id());
    EXPECT_NE(capture->id(), 0);
    sendOneOfEach();
    frame();
    EXPECT_FALSE(seesAnything(Input::view(0)));
    EXPECT_FALSE(Input::getKeyDown(Key::Enter));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::events().empty());
    EXPECT_EQ(Input::moveAxis(), (Vec2{0, 0}));

    const InputView& in = capture->input();
    EXPECT_TRUE(in.getKeyDown(Key::Enter));
    EXPECT_TRUE(in.gamepadButtonDown(Input::kPadA));
    EXPECT_EQ(in.moveAxis(), (Vec2{1, 0}));
    ASSERT_NE(in.touch(1), nullptr);
    EXPECT_EQ(in.textThisFrame(), "名");
    EXPECT_EQ(in.composition().text, "ming");
    EXPECT_EQ(in.events().size(), 8u);
    EXPECT_EQ(&Input::view(capture->id()), &in);

    // The mouse's position stays known to everyone (hover, the wheel's target).
    InputInjector::mouseMove({321, 123});
    frame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{321, 123}));
}

TEST_F(InputCaptureTest, AKeyHeldAcrossTheHandOverPressesNothingOnEitherSide) {
    // Held by the screens when the panel opens (Enter opened it; D steers the ship).
    InputInjector::keyDown(Key::Enter);
    InputInjector::keyDown(Key::D);
    InputInjector::gamepadStick({0, 1});
    InputInjector::touchDown(1, {50, 50});
    frame();
    ASSERT_TRUE(Input::getKeyDown(Key::Enter));

    std::optional<InputCapture> capture;
    capture.emplace();  // in the middle of the frame, as a click that starts a video does
    // The screens let go at once: the rest of the frame sees nothing held.
    EXPECT_FALSE(seesAnything(Input::view(0)));
    EXPECT_FALSE(Input::getKey(Key::D));

    // The panel does not see those keys go down, nor come up.
    frame();
    EXPECT_FALSE(seesAnything(capture->input()));
    InputInjector::keyUp(Key::Enter);
    frame();
    EXPECT_FALSE(capture->input().getKeyUp(Key::Enter));
    EXPECT_FALSE(capture->input().getKey(Key::Enter));

    // Enter pressed to close the panel: closed in the middle of that frame.
    InputInjector::keyDown(Key::Enter);
    frame();
    EXPECT_TRUE(capture->input().getKeyDown(Key::Enter));
    capture.reset();
    EXPECT_EQ(Input::captureTop(), 0);
    EXPECT_FALSE(Input::getKeyDown(Key::Enter)) << "the rest of the frame";
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Enter)) << "the next frame";
    EXPECT_FALSE(Input::getKey(Key::Enter));
    EXPECT_FALSE(Input::getKey(Key::D)) << "D was held all along: not seen until pressed again";
    InputInjector::keyUp(Key::Enter);
    InputInjector::keyUp(Key::D);
    frame();
    EXPECT_FALSE(Input::getKeyUp(Key::Enter));
    EXPECT_FALSE(Input::getKeyUp(Key::D));

    // A fresh press after that is the screens' again.
    InputInjector::keyDown(Key::Enter);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Enter));
}

TEST_F(InputCaptureTest, CapturesStackAndEachHandsTheInputBackToTheOneBelow) {
    auto lower = std::make_unique<InputCapture>();
    InputInjector::keyDown(Key::Tab);
    frame();
    ASSERT_TRUE(lower->input().getKey(Key::Tab));

    auto upper = std::make_unique<InputCapture>();
    EXPECT_FALSE(lower->holds());
    EXPECT_TRUE(upper->holds());
    EXPECT_FALSE(lower->input().getKey(Key::Tab)) << "the lower one lets go when covered";
    InputInjector::keyDown(Key::Escape);
    frame();
    EXPECT_TRUE(upper->input().getKeyDown(Key::Escape));
    EXPECT_FALSE(seesAnything(lower->input()));
    EXPECT_FALSE(seesAnything(Input::view(0)));

    // Released from the middle of the stack: the top keeps the input.
    auto top = std::make_unique<InputCapture>();
    const int upperId = upper->id();
    upper.reset();
    EXPECT_TRUE(top->holds());
    EXPECT_EQ(Input::captureTop(), top->id());
    top.reset();
    EXPECT_TRUE(lower->holds());
    InputInjector::keyDown(Key::J);
    frame();
    EXPECT_TRUE(lower->input().getKeyDown(Key::J));
    EXPECT_FALSE(Input::getKeyDown(Key::J));
    lower.reset();
    EXPECT_EQ(Input::captureTop(), 0);
    EXPECT_FALSE(seesAnything(Input::view(upperId))) << "a capture that is gone sees nothing";
}

TEST_F(InputCaptureTest, TheFrameHookAndThePlayerInputCheckSeeEveryEventWhoeverHoldsTheInput) {
    std::vector<InputEvent> hooked;
    Input::setFrameHook([&](std::vector<InputEvent>& events) {
        hooked.insert(hooked.end(), events.begin(), events.end());
        // A replay player puts its recorded events in place of the live ones.
        InputEvent esc;
        esc.type = InputEventType::KeyDown;
        esc.key = Key::Escape;
        events = {esc};
    });
    auto capture = std::make_unique<InputCapture>();
    {
        const InputInjector::Automated bot;
        InputInjector::keyDown(Key::Enter);
    }
    frame();
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_TRUE(hooked[0].automated);
    EXPECT_TRUE(capture->input().getKeyDown(Key::Escape)) << "the replaced events reach the holder";
    EXPECT_FALSE(capture->input().getKeyDown(Key::Enter));
    EXPECT_TRUE(Input::playerInput()) << "the replayed key is the player's";
    Input::setFrameHook({});

    // Input::reset (a new test) drops every capture.
    Input::reset();
    EXPECT_FALSE(capture->holds());
    EXPECT_EQ(Input::captureTop(), 0);
    InputInjector::keyDown(Key::K);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::K));
    capture.reset();  // no harm after the reset
    EXPECT_EQ(Input::captureTop(), 0);
}

}  // namespace
