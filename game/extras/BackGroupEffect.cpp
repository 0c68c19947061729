/*
 * Picks a sprite at creation, then runs one endless routine that restarts a scale tween and an
 * alpha tween each period. The tweens last 0.8 s of the 1.3 s period, so the glow rests faded out
 * for about 0.5 s before the next breath resets scale and colour.
 */
#include "game/extras/BackGroupEffect.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr sd::Color kGrey{0.4509804f, 0.4509804f, 0.4509804f, 1.0f};
}

void BackGroupEffect::awake() {
    auto* look = entity().getComponent<sd::SpriteRenderer>();
    const int n = std::min(4, static_cast<int>(sprites.size()));
    if (look && n > 0)
        look->setSprite(sprites[static_cast<size_t>(sd::Random::Cosmetic::range(0, n))]);
}

void BackGroupEffect::start() {
    startRoutine(breathe());
}

sd::Routine BackGroupEffect::breathe() {
    // The random wait keeps glows that start together from breathing in step.
    co_await sd::seconds(sd::Random::Cosmetic::range(0.0f, 1.0f));
    for (;;) {
        sd::Entity& self = entity();
        self.setLocalScale({kStartScale, kStartScale, 0});
        ++breaths;
        if (auto* look = self.getComponent<sd::SpriteRenderer>()) {
            look->setColor(kGrey);
            sd::Tweens::to(
                self, [look] { return look->color().a; },
                [look](float a) { look->setColor(look->color().withAlpha(a)); }, 0.0f, kBreath);
        }
        sd::Tweens::scale(self, sd::Vec3{kEndScale, kEndScale, 0}, kBreath);
        co_await sd::seconds(kPeriod);
    }
}
