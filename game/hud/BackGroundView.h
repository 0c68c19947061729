#pragma once
// The backdrop behind the field: one of the backgrounds, changed every third sector, and the
// zoom an editor binding may play on it. It draws in the world, behind everything, and goes
// with the camera.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class SpriteRenderer;
}

class BackGroundView : public sd::Behaviour {
public:
    /// A new backdrop, one of the first four backgrounds (uniform); `type` is not used.
    void changeBackGround(int type);
    /// Grows to 1.2 over 1 s and settles at 0.67 over 0.4 s.
    void scaleBackGround();

    std::vector<sd::Sprite> backGrounds;
    sd::SpriteRenderer* backGroundSprite = nullptr;
    /// Index of the backdrop shown (-1 before the first change).
    int shown = -1;
    int changes = 0;
};
