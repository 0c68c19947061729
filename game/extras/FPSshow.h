#pragma once
// The frame-rate readout: every frame its text shows "FPS: " and 1 / the frame's time, in the
// shortest decimal form of the float. The frame's time is the wall time between the window's
// last two presented frames, or the simulated frame's when nothing is presented (headless);
// `frameTime` may give another.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}

class FPSshow : public sd::Behaviour {
public:
    void update() override;

    /// "FPS: " + the shortest decimal form of `fps` ("FPS: 60", "FPS: 59.5").
    static std::string line(float fps);

    sd::ui::Text* fpsText = nullptr;  // designer
    /// Seconds of a frame; empty = the presented frame's (see above).
    std::function<double()> frameTime;
};
