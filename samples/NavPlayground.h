#pragma once
// The hands of the navigation sample: a click in the arena sends the ship there; the toggle
// buttons (or M, T and C) switch the ship follower's movement and turning and the chaser on
// and off; the readout describes the ship's path.
#include "engine/core/Vec2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

namespace sd {
class NavFollower;
class ScreenLabel;
namespace ui {
class Button;
}
}  // namespace sd

namespace sd::samples {

class NavPlayground : public Behaviour {
public:
    EntityRef ship;    // NavFollower
    EntityRef chaser;  // NavFollower + NavDestinationSetter on the ship
    ScreenLabel* readout = nullptr;
    ui::Button* moveButton = nullptr;
    ui::Button* turnButton = nullptr;
    ui::Button* chaserButton = nullptr;

    /// Sends the ship to a world point (the click does this); false outside the arena.
    bool sendTo(Vec2 world);
    void toggleMove();
    void toggleTurn();
    void toggleChaser();

    void update() override;

private:
    NavFollower* follower() const;
    void refresh();
};

}  // namespace sd::samples
