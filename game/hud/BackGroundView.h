#pragma once
// The backdrop behind the field: one of the backgrounds, changed every third sector, and the
// zoom an editor binding may play on it. It draws in the world, behind everything, and goes
// with the camera. backGroundSprite holds the chosen picture (not drawn itself); its child
// tiles draw it in pieces, each small enough for every renderer (a software rasteriser
// smears single sprites a screen or more across).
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
    /// The tiles, row by row from the top, `columns` a row.
    std::vector<sd::SpriteRenderer*> tiles;
    int columns = 1;

    /// Shows `sprite` on the tiles (and keeps it in backGroundSprite).
    void show(const sd::Sprite& sprite);
    /// Index of the backdrop shown (-1 before the first change).
    int shown = -1;
    int changes = 0;
};
