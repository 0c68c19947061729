// Input state per frame: events count only from the frame start they were applied at, keys
// report presses and releases within a frame, pointers keep their ids and deltas, and SDL
// events arrive through the same path as injected ones.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSdl.h"
#include "engine/core/Utf8.h"
#include "engine/render/Screen.h"

using namespace sd;

namespace {

// Each test queues events through InputInjector or detail::handleSdlEvent, calls frame() to apply
// them, and only then reads the result back from Input. That order matters, because an event sent
// after the last frame() is not visible to the checks. Input's state is shared by the whole
// program, so the fixture resets it around every test, and the table-driven tests reset it again
// for each row. The SDL test instead runs as one long sequence whose later checks rely on fingers
// and keys left down earlier. The UTF-8 test at the end needs no fixture, as it calls plain
// functions on strings.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        // The size is chosen so that SDL's finger fractions scale to easy numbers, with different
        // factors for x and y: 0.5 across gives 500 and 0.25 down gives 125.
        Screen::setSize(1000, 500);
    }
    void TearDown() override {
        Input::reset();
        Screen::reset();
    }
    static void frame() { detail::beginInputFrame(); }
};

TEST_F(InputTest, KeysChangeAtTheFrameStartAndReportEdgesOnce) {
    InputInjector::keyDown(Key::J);
    EXPECT_FALSE(Input::getKey(Key::J));  // queued, not applied yet
    frame();
    EXPECT_TRUE(Input::getKey(Key::J));
    EXPECT_TRUE(Input::getKeyDown(Key::J));
    // The repeat flag leaves the key held but must not raise a second press edge, so getKey stays
    // true while getKeyDown goes false.
    InputInjector::keyDown(Key::J, true);  // repeat while held
    frame();
    EXPECT_TRUE(Input::getKey(Key::J));
    EXPECT_FALSE(Input::getKeyDown(Key::J));
    InputInjector::keyUp(Key::J);
    frame();
    EXPECT_FALSE(Input::getKey(Key::J));
    EXPECT_TRUE(Input::getKeyUp(Key::J));
    frame();
    EXPECT_FALSE(Input::getKeyUp(Key::J));

    // A tap shorter than a frame is still seen as a press and a release.
    InputInjector::tapKey(Key::K);
    // Both edges are reported for this one frame while the held state is already false, so code
    // that polls only getKey would miss the tap.
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::K));
    EXPECT_TRUE(Input::getKeyUp(Key::K));
    EXPECT_FALSE(Input::getKey(Key::K));
}

TEST_F(InputTest, MoveAxisCombinesKeysAndTheStick) {
    struct Case {
        // Key::Unknown fills the slot of a row that needs only one key, and the loop below skips
        // it.
        Key keys[2];
        Vec2 stick;
        Vec2 axis;
    };
    // Letters and arrows mix freely, opposite keys cancel to 0, and a diagonal stays (-1, -1)
    // instead of being scaled to unit length. In the last row D and a stick at 0.3 give x = 1, not
    // 1.3, while y comes from the stick alone.
    const Case cases[] = {
        {{Key::W, Key::Unknown}, {}, {0, 1}},
        {{Key::A, Key::Down}, {}, {-1, -1}},
        {{Key::Left, Key::Right}, {}, {0, 0}},
        {{Key::D, Key::Unknown}, {0.3f, -0.6f}, {1, -0.6f}},
    };
    for (const Case& c : cases) {
        // No row releases its keys, so without this reset W from the first row would still push
        // the axis up in the second.
        Input::reset();
        for (Key k : c.keys)
            if (k != Key::Unknown) InputInjector::keyDown(k);
        InputInjector::gamepadStick(c.stick);
        frame();
        EXPECT_EQ(Input::moveAxis(), c.axis);
    }
}

TEST_F(InputTest, TouchesKeepIdsPhasesAndDeltas) {
    InputInjector::touchDown(1, {100, 100});
    InputInjector::touchDown(2, {500, 300});
    frame();
    // An assertion that stops the test, since the lines below dereference what touch() returns and
    // it can be null.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(1)->phase, TouchPhase::Began);
    InputInjector::touchMove(1, {110, 100});
    // Two moves within one frame add up: from (100, 100) through (110, 100) to (130, 90) the delta
    // is (30, -10), not the last step's (20, -10).
    InputInjector::touchMove(1, {130, 90});
    frame();
    EXPECT_EQ(Input::touch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(1)->delta, (Vec2{30, -10}));
    EXPECT_EQ(Input::touch(2)->phase, TouchPhase::Stationary);
    InputInjector::touchUp(1, {130, 90});
    // A lifted finger stays readable for one frame with the phase Ended, so its release can be
    // seen; the frame after, touch(1) is null and only finger 2 is counted.
    frame();
    EXPECT_EQ(Input::touch(1)->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touch(1), nullptr);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(2)->pressPosition, (Vec2{500, 300}));
}

TEST_F(InputTest, EventsOfAFrameKeepTheirArrivalOrder) {
    InputInjector::touchDown(1, {1, 1});
    InputInjector::typeText("名");
    InputInjector::keyDown(Key::Backspace);
    InputInjector::touchUp(1, {1, 1});
    frame();
    const auto ev = Input::events();
    // Stops the test on a wrong count, because the checks below index up to ev[3].
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, InputEventType::PointerDown);
    EXPECT_EQ(ev[1].type, InputEventType::TextCommit);
    EXPECT_EQ(ev[2].type, InputEventType::KeyDown);
    EXPECT_EQ(ev[3].type, InputEventType::PointerUp);
    EXPECT_EQ(Input::textThisFrame(), "名");
    frame();
    EXPECT_TRUE(Input::events().empty());
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so x and y
// here are fractions too.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// What counts as the player's own input (the attract mode leaves on it): presses of every kind
// count, releases, moves, repeats and a stick barely touched do not, and nothing a program sent
// under InputInjector::Automated counts.
TEST_F(InputTest, PlayerInputIsAPressThePlayerMade) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to a plain function pointer.
        void (*send)();
        bool counts;
    } cases[] = {
        {"a key", [] { InputInjector::keyDown(Key::Space); }, true},
        {"a key's release", [] { InputInjector::keyUp(Key::Space); }, false},
        {"a held key repeating", [] { InputInjector::keyDown(Key::Space, true); }, false},
        {"a touch", [] { InputInjector::touchDown(1, {10, 10}); }, true},
        {"a mouse click", [] { InputInjector::tap(0, {10, 10}); }, true},
        {"the mouse moved", [] { InputInjector::mouseMove({40, 40}); }, false},
        {"the wheel", [] { InputInjector::wheel(1); }, true},
        {"typed text", [] { InputInjector::typeText("a"); }, true},
        {"a gamepad button", [] { InputInjector::gamepadButton(1, true); }, true},
        {"the stick pushed", [] { InputInjector::gamepadStick({0, 0.9f}); }, true},
        {"the stick barely touched", [] { InputInjector::gamepadStick({0.2f, 0}); }, false},
        {"a program's key", [] { const InputInjector::Automated bot; InputInjector::keyDown(Key::J); }, false},
        {"a program's tap", [] { const InputInjector::Automated bot; InputInjector::tap(1, {5, 5}); }, false},
    };
    for (const Case& c : cases) {
        Input::reset();
        // In the program's rows the Automated object is destroyed when send() returns, before
        // frame() applies the event. The event still does not count, so it is the scope at the
        // time of sending that matters, not the one at the frame start.
        c.send();
        frame();
        EXPECT_EQ(Input::playerInput(), c.counts) << c.what;
        // A second frame without new events shows that the answer covers one frame only, even
        // while the key or finger of the row is still down.
        frame();
        EXPECT_FALSE(Input::playerInput()) << c.what << ": the next frame";
    }
    // The program's scope ends: the player's key counts again.
    { const InputInjector::Automated bot; InputInjector::keyDown(Key::K); }
    // K from the program and L from the player land in the same frame, and one press by the player
    // is enough to make it count.
    InputInjector::keyDown(Key::L);
    frame();
    EXPECT_TRUE(Input::playerInput());
}

// The mode the focus highlights follow: the last kind of device the player pressed.
TEST_F(InputTest, TheModeIsTheKindOfDeviceThePlayerPressedLast) {
    struct Case {
        const char* what;
        void (*send)();
        InputMode after;  // from Keys, and from Pointer: either the event decides or it keeps
        // When this is false, `after` is never read, so those rows leave it as {}.
        bool decides;
    } cases[] = {
        {"a key", [] { InputInjector::tapKey(Key::Down); }, InputMode::Keys, true},
        {"a gamepad button", [] { InputInjector::gamepadButton(Input::kPadA, true); }, InputMode::Keys, true},
        {"the stick pushed", [] { InputInjector::gamepadStick({0.8f, 0}); }, InputMode::Keys, true},
        {"a touch", [] { InputInjector::touchDown(1, {10, 10}); }, InputMode::Pointer, true},
        {"a mouse click", [] { InputInjector::tap(0, {10, 10}); }, InputMode::Pointer, true},
        {"the wheel", [] { InputInjector::wheel(-1); }, InputMode::Pointer, true},
        {"the mouse moved", [] { InputInjector::mouseMove({40, 40}); }, {}, false},
        {"a finger lifted", [] { InputInjector::touchUp(1, {10, 10}); }, {}, false},
        {"a key let go", [] { InputInjector::keyUp(Key::Down); }, {}, false},
        {"a held key repeating", [] { InputInjector::keyDown(Key::Down, true); }, {}, false},
        {"the stick barely touched", [] { InputInjector::gamepadStick({0.2f, 0}); }, {}, false},
        {"typed text", [] { InputInjector::typeText("a"); }, {}, false},
        {"a key into a text field (a phone's keyboard)",
         [] {
             // With text input running, a key edits the text and must not switch the mode, unlike
             // the same kind of tap in the first row.
             Input::startTextInput();
             InputInjector::tapKey(Key::Backspace);
         },
         {}, false},
        {"a program's key", [] { const InputInjector::Automated bot; InputInjector::tapKey(Key::Enter); }, {}, false},
        {"a program's tap", [] { const InputInjector::Automated bot; InputInjector::tap(1, {5, 5}); }, {}, false},
    };
    Input::reset();
    EXPECT_EQ(Input::mode(), InputMode::Pointer) << "at launch nothing shows a focus";
    for (const Case& c : cases) {
        // Each row runs from both modes, since one start could hide a mistake: a touch starting
        // from Pointer would pass even if it changed nothing, and a mouse move has to leave Keys
        // as Keys and Pointer as Pointer.
        for (const InputMode before : {InputMode::Keys, InputMode::Pointer}) {
            Input::reset();
            // Pointer needs no event, as it is the mode after a reset; Keys has to be reached by a
            // real key press.
            if (before == InputMode::Keys) InputInjector::tapKey(Key::Tab);
            frame();
            ASSERT_EQ(Input::mode(), before);
            c.send();
            frame();
            EXPECT_EQ(Input::mode(), c.decides ? c.after : before) << c.what;
            EXPECT_EQ(Input::focusShown(), Input::mode() == InputMode::Keys) << c.what;
            // Ends the text input that the text field row started, so that a later Tab is not
            // taken as typing.
            Input::stopTextInput();
        }
    }
    // Within a frame the last press wins, whoever holds the input.
    Input::reset();
    InputInjector::tap(1, {5, 5});
    InputInjector::tapKey(Key::Up);
    frame();
    EXPECT_EQ(Input::mode(), InputMode::Keys);
    // The same two taps in the opposite order, without a reset, give the opposite mode, so order
    // decides and not the kind of device.
    InputInjector::tapKey(Key::Up);
    InputInjector::tap(1, {5, 5});
    frame();
    EXPECT_EQ(Input::mode(), InputMode::Pointer);
}

TEST_F(InputTest, SdlEventsTakeTheSamePath) {
    // Fingers with SDL's arbitrary ids become 1, 2 and free their id when lifted.
    detail::handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 7001, 0.5f, 0.25f));
    detail::handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 4242, 0.1f, 0.9f));
    frame();
    ASSERT_NE(Input::touch(1), nullptr);
    EXPECT_EQ(Input::touch(1)->position, (Vec2{500, 125}));  // scaled to the screen, y down
    EXPECT_EQ(Input::touch(2)->position, (Vec2{100, 450}));
    // The lift and the new finger arrive in the same frame. Id 1 is freed as soon as the lift is
    // handled, so finger 99 takes it at once, and touch(1) shows the new finger at (0.2 * 1000,
    // 0.2 * 500).
    detail::handleSdlEvent(fingerEvent(SDL_FINGERUP, 7001, 0.5f, 0.25f));
    detail::handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 99, 0.2f, 0.2f));
    frame();
    EXPECT_EQ(Input::touch(1)->position, (Vec2{200, 100}));  // the new finger reuses id 1

    // The mouse is pointer 0; mouse events SDL makes up from touches are not doubled.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it derives from touches with this id. The same event is sent
    // again below with an ordinary mouse id, and the count of one event shows that the marked one
    // left nothing behind.
    m.button.which = SDL_TOUCH_MOUSEID;
    detail::handleSdlEvent(m);
    m.button.which = 0;
    m.button.x = 40;
    m.button.y = 60;
    detail::handleSdlEvent(m);
    frame();
    ASSERT_NE(Input::touch(0), nullptr);
    EXPECT_EQ(Input::touch(0)->position, (Vec2{40, 60}));
    EXPECT_EQ(Input::events().size(), 1u);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_j;
    detail::handleSdlEvent(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "宇航员", sizeof(t.text.text));
    detail::handleSdlEvent(t);
    SDL_Event ed{};
    ed.type = SDL_TEXTEDITING;
    SDL_strlcpy(ed.edit.text, "yu", sizeof(ed.edit.text));
    // The cursor sits after both letters of "yu". The composition is reported apart from the
    // committed text, so textThisFrame() must not contain it.
    ed.edit.start = 2;
    detail::handleSdlEvent(ed);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::J));
    EXPECT_EQ(Input::textThisFrame(), "宇航员");
    EXPECT_EQ(Input::composition().text, "yu");
    EXPECT_EQ(Input::composition().cursor, 2);

    // The controller's buttons: the face buttons, Back and Start by the pad's own numbers;
    // the others (the shoulders, the d-pad) are not ours.
    const std::pair<SDL_GameControllerButton, int> pads[] = {
        {SDL_CONTROLLER_BUTTON_A, Input::kPadA},       {SDL_CONTROLLER_BUTTON_B, Input::kPadB},
        {SDL_CONTROLLER_BUTTON_X, Input::kPadX},       {SDL_CONTROLLER_BUTTON_Y, Input::kPadY},
        {SDL_CONTROLLER_BUTTON_BACK, Input::kPadBack}, {SDL_CONTROLLER_BUTTON_START, Input::kPadStart}};
    for (const auto& [sdlButton, ours] : pads) {
        SDL_Event c{};
        c.type = SDL_CONTROLLERBUTTONDOWN;
        c.cbutton.button = static_cast<Uint8>(sdlButton);
        detail::handleSdlEvent(c);
        frame();
        // Checking every pad number, not just the expected one, catches a button that also sets
        // off another.
        for (int b = 0; b < Input::kGamepadButtons; ++b)
            EXPECT_EQ(Input::gamepadButtonDown(b), b == ours) << "SDL button " << sdlButton << " / " << b;
        c.type = SDL_CONTROLLERBUTTONUP;
        detail::handleSdlEvent(c);
        frame();
        EXPECT_FALSE(Input::gamepadButton(ours));
    }
    // The shoulder button and A go into the same frame, and a single event comes out: an unmapped
    // button is dropped entirely. A is deliberately not released, as the focus check below needs
    // it held.
    SDL_Event shoulder{};
    shoulder.type = SDL_CONTROLLERBUTTONDOWN;
    shoulder.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    detail::handleSdlEvent(shoulder);
    SDL_Event held{};
    held.type = SDL_CONTROLLERBUTTONDOWN;
    held.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    detail::handleSdlEvent(held);
    frame();
    EXPECT_EQ(Input::events().size(), 1u);
    EXPECT_TRUE(Input::gamepadButton(Input::kPadA));

    // Losing the window's focus releases what was held (a pad button too).
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // J, the A button and finger 4242 (id 2) have been down since earlier in this test with no
    // release sent. The finger ends as Canceled, not Ended, so a lost window is not mistaken for a
    // lift.
    detail::handleSdlEvent(w);
    frame();
    EXPECT_FALSE(Input::getKey(Key::J));
    EXPECT_FALSE(Input::gamepadButton(Input::kPadA));
    EXPECT_EQ(Input::touch(2)->phase, TouchPhase::Canceled);
}

TEST(Utf8Text, CountsSlicesAndCleansCodePoints) {
    // The characters take 3, 1, 4 and 3 bytes, 11 in all. Code point 3 therefore starts at byte 3
    // + 1 + 4 = 8, and an index past the end, such as 99, is held to the size.
    const std::string s = "名A😀字";
    EXPECT_EQ(utf8::length(s), 4);
    EXPECT_EQ(utf8::byteOffset(s, 1), 3u);
    EXPECT_EQ(utf8::byteOffset(s, 3), 8u);
    EXPECT_EQ(utf8::byteOffset(s, 99), s.size());
    EXPECT_EQ(utf8::prefix(s, 2), "名A");
    EXPECT_EQ(utf8::slice(s, 2, 2), "😀字");
    struct Case {
        std::string in;
        bool singleLine;
        std::string out;
    };
    // A single line loses its newlines and tabs without a space in their place, while several
    // lines keep both. Broken sequences vanish with no replacement character, and the valid
    // character after them must survive.
    const Case cases[] = {
        {"a\nb\tc", true, "abc"},
        {"a\nb\tc", false, "a\nb\tc"},
        {std::string("x\xe5\x90y"), true, "xy"},    // cut-off sequence
        {std::string("\xc0\xaf!"), true, "!"},      // overlong encoding
        {std::string("\xed\xa0\x80z"), true, "z"},  // a lone surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::sanitize(c.in, c.singleLine), c.out);
}

}  // namespace
