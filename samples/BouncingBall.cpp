/*
 * Counts each contact, even without a sprite, and restarts two short tweens on the ball.
 */
#include "samples/BouncingBall.h"

#include "engine/physics/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace sd::samples {

void BouncingBall::onCollisionEnter(const Collision&) {
    ++bounces;
    auto* sprite = entity().getComponent<SpriteRenderer>();
    if (!sprite) return;
    // A contact within 0.35 s of the last would otherwise leave two fades writing the same colour.
    flash_.kill();
    punch_.kill();
    sprite->setColor(Color::white());
    flash_ = Tweens::to(
        entity(), [sprite] { return sprite->color(); }, [sprite](Color c) { sprite->setColor(c); },
        baseColor, 0.35f);
    // The killed punch may have stopped mid-swell, so the new one starts from full rest.
    entity().setLocalScale({1, 1, 1});
    punch_ = Tweens::punchScale(
        entity(),
        {.duration = 0.25f, .punch = {0.25f, 0.25f, 0}, .vibrato = 6, .elasticity = 0.5f});
}

}  // namespace sd::samples
