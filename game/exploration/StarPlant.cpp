/*
 * Draws a star's sprite and its scale separately, so looks and sizes mix freely.
 */
#include "game/exploration/StarPlant.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "game/flow/RandomUtils.h"

void StarPlant::awake() {
    const int look = RandomUtils::random(0, 4);
    // With fewer than four sprites, a draw past the end leaves the renderer's sprite alone.
    if (look < static_cast<int>(sprites.size()))
        if (auto* r = entity().getComponent<sd::SpriteRenderer>())
            r->setSprite(sprites[static_cast<size_t>(look)]);
    static constexpr sd::Vec3 sizes[] = {
        {21.5f, 21.5f, 0.18f}, {25, 25, 0.16f}, {18, 18, 0.21f}, {16, 16, 0.15f}};
    entity().setLocalScale(sizes[RandomUtils::random(0, 4)]);
}
