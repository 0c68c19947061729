#pragma once
// The input state of the current simulated frame: keyboard, pointers (mouse and touches),
// wheel, text entry with IME composition, and an optional gamepad (left stick, the four face
// buttons, Back and Start).
//
// Events (from SDL or from InputInjector) are queued as they arrive and applied together when
// the application calls detail::beginInputFrame() at the start of each simulated frame, so
// every Behaviour of a frame sees the same state and a scripted run replays identically. The
// UI dispatches this frame's pointer events in its SceneSystem preUpdate, before update().
//
// Positions are screen pixels, origin top-left, y down (as the renderer and camera use them).
// Pointer id 0 is the mouse (its left button acts as a touch); fingers get ids 1, 2, ... (the
// smallest free id when they land).
//
// The static calls answer for the screens. While a modal panel holds an InputCapture
// (InputCapture.h) they see nothing: no key, pointer, stick, text or event; the panel reads its
// own InputView instead.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputView.h"
#include "engine/input/Key.h"

namespace sd {

class InputCapture;

/// The kind of device the player used last: a pointer (touch, the mouse) or keys (the
/// keyboard, a gamepad). Keyboard and gamepad focus highlights show only in Keys.
enum class InputMode { Pointer, Keys };

class Input {
public:
    // --- keyboard (key repeats never count as presses here)
    /// Held down at this frame.
    static bool getKey(Key key);
    /// Went down during the frame (also true when it went down and up within the frame).
    static bool getKeyDown(Key key);
    /// Went up during the frame.
    static bool getKeyUp(Key key);

    // --- pointers
    /// The pointers pressed this frame, plus those that ended this frame (phase Ended or
    /// Canceled), ordered by id.
    static const std::vector<Touch>& touches();
    static int touchCount();
    /// The touch with that id, or nullptr.
    static const Touch* touch(int id);
    /// Last known position of the mouse (pointer 0), screen pixels.
    static Vec2 mousePosition();
    /// Wheel notches this frame (+y scrolls up).
    static Vec2 wheelDelta();

    // --- gamepad (optional; zero when none is connected)
    /// Left stick, each axis -1..1 with +y up, after a small dead zone.
    static Vec2 gamepadStick();
    /// The buttons: the four face buttons 0 (south / A), 1 (east / B), 2 (west / X), 3 (north
    /// / Y), then Back (4, "View" / "Select") and Start (5, "Menu" / "Options").
    static constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadBack = 4, kPadStart = 5;
    static constexpr int kGamepadButtons = InputView::kGamepadButtons;
    static bool gamepadButton(int button);
    static bool gamepadButtonDown(int button);

    /// WASD / arrow keys and the gamepad stick as one direction, each axis -1..1 (the keys
    /// give -1, 0 or 1; the stick wins when it is pushed further).
    static Vec2 moveAxis();

    // --- text entry
    /// Asks the platform for text input (on-screen keyboard, IME) near a screen rectangle
    /// (pixels, top-left corner and size). Takes effect at the next frame start.
    static void startTextInput(Vec2 rectMin = {}, Vec2 rectSize = {});
    static void stopTextInput();
    static bool textInputWanted();
    /// Current IME composition (updated by this frame's events).
    static const TextComposition& composition();
    /// Characters committed during this frame, in order (UTF-8).
    static std::string textThisFrame();

    // --- this frame's events in arrival order (what the UI and text fields consume)
    static std::span<const InputEvent> events();
    /// True when the player (not a program, see InputInjector::Automated) pressed something
    /// this frame: a key, a touch or a mouse button, the wheel, typed text, a gamepad button, or
    /// the stick pushed past half way. Pointer moves alone and releases do not count. This one
    /// looks at every event of the frame, whoever holds the input.
    static bool playerInput();

    // --- input mode (what the focus highlights follow; display only)
    /// The kind of device the player pressed last, as of this frame's start: Keys after a key
    /// press (not a repeat, and not while a text field takes the keys: a phone's on-screen
    /// keyboard sends keys too), a gamepad button or the stick pushed past half way; Pointer
    /// after a touch, a mouse button or the wheel. A pointer that only moves changes nothing,
    /// nor does a program's input (InputInjector::Automated), so the pilot bot never flips it
    /// and a replay, which plays the same events, goes through the same modes. Like
    /// playerInput it looks at every event, whoever holds the input. Pointer at launch.
    static InputMode mode();
    /// True while keyboard / gamepad focus highlights show (mode() is Keys). ui::FocusRim
    /// draws by it.
    static bool focusShown() { return mode() == InputMode::Keys; }

    // --- modal capture (InputCapture)
    /// The id of the capture that holds the input, 0 when the screens have it.
    static int captureTop();
    /// What the holder `id` sees: 0 the screens, else that capture (an empty view when there
    /// is no such capture).
    static const InputView& view(int id);

    /// Forgets every state and queued event, and drops every capture (a new test).
    static void reset();

    /// Queues an event for the next frame start (the SDL layer and InputInjector use this).
    static void enqueue(InputEvent event);
    /// Applies the queued events: the work of detail::beginInputFrame().
    static void applyQueuedEvents();

    /// A hook that sees (and may change) each frame's events before they are applied: a replay
    /// recorder writes them down, a replay player puts the recorded ones in their place. It is
    /// called once per applyQueuedEvents, that is once per simulated frame. Empty: no hook.
    using FrameHook = std::function<void(std::vector<InputEvent>& events)>;
    static void setFrameHook(FrameHook hook);

private:
    friend class InputCapture;
    static InputView& holderView();
    static void pushCapture(InputCapture& capture);
    static void popCapture(InputCapture& capture);
};

}  // namespace sd
