#pragma once
// A star of the sector map: at creation it takes one of four looks and one of four sizes.
// Meteorites that touch it are captured and orbit it; the ship passes it by.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

class StarPlant : public sd::Behaviour {
public:
    void awake() override;

    /// At least four looks (template field).
    std::vector<sd::Sprite> sprites;
};
