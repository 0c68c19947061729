#pragma once
// How the window loop waits between its passes, which differs between a desktop and a
// browser. On a desktop the loop owns the thread: it runs its passes itself and sleeps a
// millisecond when no simulated frame is due yet. In a browser the page's thread must go back
// to the browser between frames, so the loop hands one pass at a time to the browser's
// animation-frame callback and Application::run() returns at once.
#include <functional>

namespace sd::detail {

class FramePacing {
public:
    /// True where the host drives the loop (the browser); run() then returns at once.
    static bool pacedByHost();
    /// The loop had nothing due: sleep briefly (desktop) or just return to the host.
    static void idle();
    /// Calls `step` once per host frame until it returns false. Desktop: a plain loop that
    /// returns at the end; browser: returns at once, and `step` runs from animation frames.
    static void runHosted(std::function<bool()> step);
};

}  // namespace sd::detail
