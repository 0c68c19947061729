#pragma once
// Modal input: while a capture holds the input, every key, gamepad button and stick move,
// pointer, wheel notch and typed character goes to it alone, and the screens under it (Input's
// static calls, the UI's canvases that are not bound to it) see nothing at all. Captures stack:
// the one made last holds the input; destroying it hands the input back to the one below (or
// to the screens).
//
//   class VideoPanel {
//       InputCapture capture_;                 // the screens below go quiet from here on
//       void update() {
//           if (capture_.input().getKeyDown(Key::Escape)) close();
//       }
//   };
//   canvas.setInputCapture(capture_.id());     // its buttons take the captured pointers
//
// The hand-over is clean both ways: whatever the reader that loses the input was holding (keys,
// pointers, buttons, the stick) is let go at once, its remaining events of the frame go, and a
// key held across the hand-over is seen by neither side until it is pressed again: Enter
// pressed to open a panel does not press its default button, and Enter pressed to close it
// does not press the button under it, in that frame or the next.
//
// Events reach a capture from the next frame start on (Input::applyQueuedEvents); the frame
// hook (replays) sees every event before any of this, so replays and the bot's automated input
// (InputInjector::Automated) take the same path as the player's. Main thread only.
#include "engine/input/InputView.h"

namespace sd {

class InputCapture {
public:
    /// Takes the input (the top of the stack) from now on.
    InputCapture();
    /// Gives it back to the capture below, or to the screens.
    ~InputCapture();
    InputCapture(const InputCapture&) = delete;
    InputCapture& operator=(const InputCapture&) = delete;

    /// Never 0 (that is the screens'); unique for the process. A canvas bound to it takes the
    /// pointers while it holds the input.
    int id() const { return id_; }
    /// True while it is the top of the stack (Input::reset drops every capture).
    bool holds() const;
    /// What it sees this frame: nothing while another capture is above it.
    const InputView& input() const { return view_; }

private:
    friend class Input;
    int id_;
    InputView view_;
};

}  // namespace sd
