/*
 * A cloned blast plays itself once and then destroys its Entity, with every tween timed from the
 * one value in seconds.
 */
#include "game/enemies/BlastEffect.h"

#include "engine/core/Color.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

void BlastEffect::start() {
    startRoutine(play());
}

sd::Routine BlastEffect::play() {
    sd::Entity& self = entity();
    // The full size is read before the Entity is shrunk, since it is the tween's target; growth
    // takes half the effect, 0.3 s of 0.6, the fade all of it.
    const sd::Vec3 full = self.localScale();
    self.setLocalScale(full * 0.15f);
    sd::Tweens::scale(self, full, seconds * 0.5f).setEase(sd::Ease::OutExpo);
    if (auto* look = self.getComponent<sd::SpriteRenderer>()) {
        look->setColor(sd::Color::white());
        sd::Tweens::to(
            self, [look] { return look->color().a; },
            [look](float a) { look->setColor(look->color().withAlpha(a)); }, 0.0f, seconds)
            .setEase(sd::Ease::InQuad);
    }
    if (auto* sparks = self.getComponentInChildren<sd::ParticleEmitter>()) sparks->emit(24);
    co_await sd::seconds(seconds);
    self.destroy();
}
