#pragma once
// Scripted input for tests and headless play. Every call queues the same InputEvent the SDL
// layer would queue, so injected input takes the real path: it becomes state at the next
// frame start (detail::beginInputFrame) and the UI routes it in its preUpdate.
//
// Positions are screen pixels, origin top-left, y down. Pointer id 0 is the mouse; use ids
// 1, 2, ... for fingers.
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/input/Key.h"

namespace sd {

class InputInjector {
public:
    /// While one lives, injected events are marked automated (InputEvent::automated): a
    /// program playing the game (a pilot bot) through the same inputs as a player, which the
    /// game can tell from the player's own (Input::playerInput) when it must.
    class Automated {
    public:
        Automated();
        ~Automated();
        Automated(const Automated&) = delete;
        Automated& operator=(const Automated&) = delete;
    };

    static void keyDown(Key key, bool repeat = false);
    static void keyUp(Key key);
    /// keyDown then keyUp: both land in the same frame.
    static void tapKey(Key key);

    static void touchDown(int id, Vec2 screenPx);
    static void touchMove(int id, Vec2 screenPx);
    static void touchUp(int id, Vec2 screenPx);
    static void touchCancel(int id);
    /// Down and up at the same point (both in the next frame).
    static void tap(int id, Vec2 screenPx);
    /// Moves the mouse without a press (hover).
    static void mouseMove(Vec2 screenPx);
    static void wheel(float notchesY, float notchesX = 0.0f);

    /// Commits UTF-8 text as an IME or keyboard would.
    static void typeText(std::string_view utf8);
    /// Sets the IME composition string (empty ends it); cursor in code points, -1 = at end.
    static void compose(std::string_view utf8, int cursor = -1);

    static void gamepadStick(Vec2 stick);
    static void gamepadButton(int button, bool down);
};

}  // namespace sd
