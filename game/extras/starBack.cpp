/*
 * Gives the Entity's renderer a randomly chosen sprite at start.
 */
#include "game/extras/starBack.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"

void starBack::start() {
    auto* look = entity().getComponent<sd::SpriteRenderer>();
    // With fewer than four looks the draw covers just those present.
    const int n = std::min(4, static_cast<int>(sprites.size()));
    if (!look || n == 0) return;
    look->setSprite(sprites[static_cast<size_t>(sd::Random::Cosmetic::range(0, n))]);
}
