#pragma once
// One star of the backdrop: at its first frame its sprite shows one of the first four looks,
// drawn uniformly from the cosmetic stream (a backdrop never moves the gameplay sequence).
// StarBackLayer places the star; this only chooses how it looks.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

class starBack : public sd::Behaviour {
public:
    void start() override;

    std::vector<sd::Sprite> sprites;  // the looks (designer); the first four are used
};
