#pragma once
// The size of the game's screen in pixels, as the window (or the headless surface) reports it.
// Cameras convert between world and screen with it; the UI canvas scales to it. The
// application updates it at start-up and on every resize; tests may set it directly.
namespace sd {

class Screen {
public:
    /// Pixels (1280 x 720 until the application or a test sets it).
    static int width();
    static int height();
    static float aspect() { return height() > 0 ? static_cast<float>(width()) / height() : 1.0f; }
    static bool fullScreen();

    /// Engine-internal: the application reports the current size and mode.
    static void setSize(int width, int height);
    static void setFullScreen(bool fullScreen);
    /// Back to 1280 x 720 windowed.
    static void reset();
};

}  // namespace sd
