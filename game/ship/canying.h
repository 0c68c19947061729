#pragma once
// The dash afterimage (pooled): it takes the ship's place and turn, drifts backwards along its
// own down axis and vanishes after `lifetime` (0.15 s). Both values are ship.json "canying".
// Units: world units per second, seconds.
#include "engine/scene/Behaviour.h"

class canying : public sd::Behaviour {
public:
    void startThis(sd::Entity& anchor);
    /// Also sets the drift speed, which later flights of this object keep.
    void startThis(sd::Entity& anchor, float spd);
    void update() override;
    void detroy();

    float speed = 0;
    float lifetime = 0;
};
