#pragma once
// Types its TextMesh out one character at a time, holds it, and starts again: the engine's
// stand-in for the game's typed lines until tweens exist.
#include "engine/scene/Behaviour.h"

namespace sd {
class TextMesh;
}

namespace sd::samples {

class TypingDemo : public Behaviour {
public:
    float secondsPerChar = 0.04f;
    float holdSeconds = 3.0f;

    void start() override;

private:
    Routine typeForever();
};

}  // namespace sd::samples
