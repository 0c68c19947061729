#pragma once
// A ball of the physics sample: flashes white and swells for a moment at every solid contact
// (onCollisionEnter), and counts them. Its own colour is the one it fades back to.
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace sd::samples {

class BouncingBall : public Behaviour {
public:
    Color baseColor = Color::white();
    int bounces = 0;

    void onCollisionEnter(const Collision& collision) override;

private:
    Tween flash_, punch_;
};

}  // namespace sd::samples
