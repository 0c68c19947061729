#pragma once
// The dash afterimage (pooled): it takes the ship's place and turn, drifts backwards along its
// own down axis and vanishes after 0.15 s. Units: world units per second.
#include "engine/scene/Behaviour.h"

class canying : public sd::Behaviour {
public:
    void startThis(sd::Entity& anchor);
    /// Also sets the drift speed, which later flights of this object keep.
    void startThis(sd::Entity& anchor, float spd);
    void update() override;
    void detroy();

    float speed = 3;
    static constexpr float kLifetime = 0.15f;  // seconds
};
