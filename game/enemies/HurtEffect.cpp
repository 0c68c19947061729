/*
 * Plays the hit marker from start to finish in one routine, started each time the marker is
 * enabled: tweens on the marker and on its label run side by side while the routine waits, then it
 * hides both.
 */
#include "game/enemies/HurtEffect.h"

#include "engine/core/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr sd::Color kYellow{1.0f, 0.99607843f, 0.29803923f, 1.0f};
}

void HurtEffect::onEnable() {
    startRoutine(play());
}

void HurtEffect::Destroy() {
    entity().setActive(false);
}

sd::Routine HurtEffect::play() {
    sd::Entity& self = entity();
    // A reused marker may still hold tweens from its last showing; they would fight the new ones
    // over the same colours.
    sd::Tweens::killAll(self);
    if (auto* spark = self.getComponent<sd::SpriteRenderer>()) {
        spark->setColor(sd::Color::white());
        sd::Tweens::to(
            self, [spark] { return spark->color().a; },
            [spark](float a) { spark->setColor(spark->color().withAlpha(a)); }, 0.0f,
            kColourSeconds);
    }
    sd::TextMesh* text = nullptr;
    if (sd::Entity* label = self.child(0)) {
        sd::Tweens::killAll(*label);
        label->setLocalPosition({0, 0, 0});
        label->setActive(true);
        sd::Tweens::localMoveY(*label, kRise, kRiseSeconds).setEase(sd::Ease::OutQuint);
        if ((text = label->getComponent<sd::TextMesh>())) {
            text->setColor(sd::Color::white());
            sd::Tweens::to(
                *label, [text] { return text->color(); },
                [text](sd::Color c) { text->setColor(c); }, kYellow, kColourSeconds);
        }
    }
    // The rise takes 0.5 s and the colours 0.6 s, so this single wait outlasts the one and matches
    // the other.
    co_await sd::seconds(kColourSeconds);
    if (sd::Entity* label = self.child(0)) {
        if (text) text->setColor(sd::Color::white());
        label->setActive(false);
    }
    self.setActive(false);
}
