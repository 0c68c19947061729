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
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace sd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A pressed pointer (a finger, or the mouse with its left button down).
struct Touch {
    int id = 0;
    Vec2 position;       // screen pixels
    Vec2 delta;          // movement during this frame, screen pixels
    Vec2 pressPosition;  // where it went down
    TouchPhase phase = TouchPhase::Began;
};

/// The IME's uncommitted string while the player composes (for example pinyin).
struct TextComposition {
    std::string text;  // UTF-8; empty when nothing is being composed
    int cursor = 0;    // code points
};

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
    static constexpr int kGamepadButtons = 6;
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
    /// the stick pushed past half way. Pointer moves alone and releases do not count.
    static bool playerInput();

    /// Forgets every state and queued event (a new test, a scene without focus).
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
};

}  // namespace sd
