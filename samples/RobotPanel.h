#pragma once
// The controls and readouts of the animator sample: sets the robot animator's parameters
// (buttons, or O / R / E), writes its state into the readout, and shows each animation event
// as a typed line with a short log under it.
#include <deque>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tween.h"

namespace sd {
class Animator;
class ScreenLabel;
class TextMesh;
}  // namespace sd

namespace sd::samples {

class RobotPanel : public Behaviour {
public:
    Animator* animator = nullptr;
    TextMesh* line = nullptr;  // the last event, typed out
    TextMesh* log = nullptr;   // the events before it
    ScreenLabel* readout = nullptr;

    void toggleOpen();
    void toggleRun();
    void emote();
    /// An animation event: types `text` and logs the event's name.
    void onEvent(const std::string& name, const std::string& text);
    int eventCount() const { return events_; }

    void update() override;

private:
    std::deque<std::string> history_;
    Tween typing_;
    int events_ = 0;
};

}  // namespace sd::samples
