#pragma once
// A fade-out burst: it pops from nothing, grows to 0.41 over 0.7 s while its sprite fades out
// over 1.5 s, and switches its Entity off when the fade ends. It plays each time its Entity is
// switched on, so one burst object can be shown again for the next hit.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class DestoryEffect : public sd::Behaviour {
public:
    void onEnable() override;

    static constexpr float kGrowSeconds = 0.7f;
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kScale = 0.41f;

private:
    sd::Routine play();
};
