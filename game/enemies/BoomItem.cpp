/*
 * A touch by the ship starts two timers, one for the blast and one for the removal, and the
 * blinking that warns of them. The blast timer only raises isBoom and shows the effect; the damage
 * is done by update, which looks for the ship each frame while that flag is up. The removal timer
 * lowers the flag and deactivates the Entity.
 */
#include "game/enemies/BoomItem.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"

namespace {

// Alpha runs from its present value to 0 and, with Yoyo, back again; -1 repeats this without end.
// A sprite that was not set is skipped.
void blinkForever(sd::SpriteRenderer* s, float seconds) {
    if (!s) return;
    sd::Tweens::to(
        s->entity(), [s] { return s->color().a; },
        [s](float a) { s->setColor(s->color().withAlpha(a)); }, 0.0f, seconds)
        .setLoops(-1, sd::LoopType::Yoyo);
}

void play(const std::shared_ptr<const sd::AudioClip>& clip) {
    if (AudioManger::instance) AudioManger::instance->playEffect(clip);
}

}  // namespace

void BoomItem::onEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    isBoom = false;
}

void BoomItem::onTriggerEnter(sd::Collider& other) {
    // One touch arms it; touching the armed bomb again changes nothing.
    if (!other.entity().compareTag("Player") || armed_) return;
    armed_ = true;
    blink();
    play(armSound);
    // Both delays count from the touch, so with time 2 and endTime 3 the blast is live for one
    // second.
    invoke("boom", time, [this] { boom(); });
    invoke("endBoom", endTime, [this] { endBoom(); });
}

void BoomItem::blink() {
    blinkForever(centerSprite, tuning_.centreBlink);
    blinkForever(xuXianRange, tuning_.ringBlink);
}

void BoomItem::boom() {
    isBoom = true;
    if (boomXiaoguo) {
        // The present scale is the tween's target, so it must be read before the shrink.
        const sd::Vec3 full = boomXiaoguo->localScale();
        boomXiaoguo->setLocalScale(full * tuning_.blastFrom);
        boomXiaoguo->setActive(true);
        sd::Tweens::scale(*boomXiaoguo, full, tuning_.blastGrow).setEase(sd::Ease::OutQuad);
    }
    if (xuXianRange) xuXianRange->entity().setActive(false);
    play(blastSound);
}

void BoomItem::update() {
    // Without isSuo the ship would lose a hit point every frame it stayed in the blast.
    if (!isBoom || isSuo) return;
    const sd::Collider* c = sd::PhysicsWorld::of(entity().scene())
                                .overlapCircle(entity().position().xy(), tuning_.blastRadius,
                                               sd::PhysicsLayers::mask({"Player"}));
    if (!c || !c->entity().compareTag("Player")) return;
    sd::Log::write("被炸到");
    if (PlayerManger::instance) PlayerManger::instance->redureHP(1, HurtSource::Bomb);
    isSuo = true;
}

void BoomItem::endBoom() {
    isBoom = false;
    if (boomXiaoguo) {
        sd::Tweens::killAll(*boomXiaoguo, true);
        boomXiaoguo->setActive(false);
    }
    entity().setActive(false);
}
