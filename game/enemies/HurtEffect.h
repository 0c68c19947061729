#pragma once
// The hit marker released where an enemy is hit (pooled kind HurtEffect): its text (child 0)
// rises one unit and turns yellow, its spark fades, then the marker puts itself away. It plays
// on every hand-out, so a reused marker goes back to its pool like a new one.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/PoolIstae.h"

class HurtEffect : public sd::Behaviour, public PoolIstae {
public:
    void onEnable() override;
    void OnEnter() override {}
    /// Puts the marker away at once.
    void Destroy();

    static constexpr float kRise = 1.0f;  // world units the text rises
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kColourSeconds = 0.6f;  // also the marker's whole life

private:
    sd::Routine play();
};
