#pragma once
// What one reader of the input sees in the current frame: keys, pointers, wheel, gamepad,
// text and the frame's events. The screens read theirs through Input's static calls; a modal
// panel that took the input (InputCapture) reads its own. A view that does not hold the input
// sees nothing: no key held, no pointer, the stick at rest, no events.
//
// Positions are screen pixels, origin top-left, y down. Pointer id 0 is the mouse (its left
// button acts as a touch); fingers get ids 1, 2, ...
#include <array>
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

class InputView {
public:
    static constexpr int kGamepadButtons = 6;

    // --- keyboard (key repeats never count as presses here)
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;

    // --- pointers: pressed this frame, plus those that ended this frame, ordered by id
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int id) const;
    Vec2 wheelDelta() const { return wheel_; }

    // --- gamepad: the left stick (-1..1, +y up) and the buttons (Input::kPad...)
    Vec2 gamepadStick() const { return stick_; }
    bool gamepadButton(int button) const;
    bool gamepadButtonDown(int button) const;

    /// WASD / arrow keys and the stick as one direction, each axis -1..1 (the stick wins when
    /// it is pushed further).
    Vec2 moveAxis() const;

    // --- text
    const TextComposition& composition() const { return composition_; }
    std::string textThisFrame() const;

    /// This frame's events in arrival order (empty when the view did not hold the input at
    /// the frame start, or lost it since).
    std::span<const InputEvent> events() const;

    // --- kept by Input
    /// A new frame: edges, wheel and ended pointers go; held keys, pressed pointers and the
    /// stick stay. `frame` is the frame's events when this view holds the input, else null.
    void beginFrame(const std::vector<InputEvent>* frame);
    void apply(const InputEvent& e);
    /// Forgets everything it held (the input went to a panel above it): nothing held, no
    /// pointer, the stick at rest, no events left this frame. Keys still down are not seen
    /// again until they are pressed anew.
    void clear();
    /// Text entry stopped: no composition any more.
    void endComposition() { composition_ = {}; }

private:
    Touch* findTouch(int id);

    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> up_{};
    std::vector<Touch> touches_;
    Vec2 wheel_;
    Vec2 stick_;
    std::array<bool, kGamepadButtons> padHeld_{};
    std::array<bool, kGamepadButtons> padDown_{};
    TextComposition composition_;
    const std::vector<InputEvent>* frame_ = nullptr;  // owned by Input, alive until the next frame
};

}  // namespace sd
