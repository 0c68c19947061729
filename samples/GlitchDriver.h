#pragma once
// Animates an AnalogGlitch post effect: jitter and colour drift swell and fade, and every few
// seconds the picture rolls for a moment.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace sd {
class PostEffect;
}

namespace sd::samples {

class GlitchDriver : public Behaviour {
public:
    std::shared_ptr<PostEffect> effect;

    void update() override;

private:
    float jumpPhase_ = 0.0f;
};

}  // namespace sd::samples
