/*
 * Replays a grow-and-fade burst at each enable, in a routine that finally switches its own Entity
 * off.
 */
#include "game/extras/DestoryEffect.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"

void DestoryEffect::onEnable() {
    startRoutine(play());
}

sd::Routine DestoryEffect::play() {
    sd::Entity& self = entity();
    // Tweens left from a burst cut short would fight the new scale and alpha.
    sd::Tweens::killAll(self);
    self.setLocalScale({0, 0, 0});  // the 0.001 s shrink: nothing shows on the first frame
    co_await sd::nextFrame();
    sd::Tweens::scale(self, sd::Vec3{kScale, kScale, 0}, kGrowSeconds);
    if (auto* look = self.getComponent<sd::SpriteRenderer>()) {
        look->setColor(look->color().withAlpha(1.0f));
        sd::Tweens::to(
            self, [look] { return look->color().a; },
            [look](float a) { look->setColor(look->color().withAlpha(a)); }, 0.0f, kFadeSeconds);
    }
    // The fade outlasts the growth by 0.8 s, so it sets the wait.
    co_await sd::seconds(kFadeSeconds);
    self.setActive(false);
}
