#pragma once
// A breathing glow behind a background object: it shows one of four looks (uniform, chosen at
// creation), then from its first frame, after a random wait of up to a second, every 1.3 s it
// starts small and grey and swells to twice its size while it fades out over 0.8 s.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class BackGroupEffect : public sd::Behaviour {
public:
    void awake() override;
    void start() override;

    static constexpr float kPeriod = 1.3f;  // seconds between breaths
    static constexpr float kBreath = 0.8f;  // seconds a breath swells and fades
    static constexpr float kStartScale = 0.2817433f;
    static constexpr float kEndScale = 0.5731223f;

    std::vector<sd::Sprite> sprites;  // designer; the first four are used
    /// Breaths begun so far (tests).
    int breaths = 0;

private:
    sd::Routine breathe();
};
