#pragma once
// The pause view's looks: open at once, and on closing its 0.6 s fade, after which (1 s from
// the close) it leaves the screen. UIManger keeps what the pause does to the run; this is
// what the player sees of it.
#include <functional>

#include "engine/scene/Behaviour.h"

namespace sd {
class Animator;
}

class PauseView : public sd::Behaviour {
public:
    static constexpr float kCloseSeconds = 1.0f;

    void awake() override;
    void open();
    /// Starts the closing; `closed` runs when the view has left the screen.
    void close(std::function<void()> closed);
    /// Cancels a closing under way (the pause was opened again).
    void keepOpen();
    bool closing() const { return isInvoking("hideStopViewActive"); }

    sd::Animator* stopViewAnim = nullptr;
};
