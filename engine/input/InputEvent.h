#pragma once
// One input event as the frame sees it. Real SDL events and injected ones are turned into
// these, queued, and applied together at the start of the next simulated frame, so a run
// replays the same for the same event log.
//
// Positions are screen pixels with the origin at the top-left corner and y pointing down, as
// the renderer, the camera's world-to-screen and the UI's world positions use them.
#include <string>

#include "engine/core/Vec2.h"
#include "engine/input/Key.h"

namespace sd {

enum class InputEventType {
    KeyDown,          // key, repeat
    KeyUp,            // key
    PointerDown,      // pointerId, position
    PointerMove,      // pointerId, position (mouse id 0 also moves without a press: hover)
    PointerUp,        // pointerId, position
    PointerCancel,    // pointerId (the system took the touch away: no click)
    Wheel,            // wheel (notches; +y scrolls up / away from the user)
    TextCommit,       // text (UTF-8, committed characters)
    TextComposition,  // text (UTF-8, the IME's uncommitted string; empty ends it), cursor
    GamepadStick,     // stick (left stick, -1..1, +y up: pushed away from the player)
    GamepadButton,    // button (0 = A, 1 = B, 2 = X, 3 = Y, 4 = Back, 5 = Start: Input::kPad...), down
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::Unknown;
    bool repeat = false;  // a key held down repeating (text editing uses it, gameplay not)
    bool down = false;    // GamepadButton
    int pointerId = 0;    // 0 = the mouse; touches 1, 2, ... in the order fingers land
    Vec2 position;        // screen pixels, top-left origin, y down
    Vec2 wheel;
    Vec2 stick;
    int button = 0;
    int cursor = 0;  // code points into the composition string
    std::string text;
    /// Sent by a program playing the game, not by the player (InputInjector::Automated).
    bool automated = false;
};

}  // namespace sd
