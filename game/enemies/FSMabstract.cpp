#include "game/enemies/FSMabstract.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/nav/NavDestinationSetter.h"
#include "engine/nav/NavFollower.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavSeeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"
#include "game/flow/RandomUtils.h"

using sd::Color;
using sd::Entity;

float FSMabstract::addBuffCoinPro = 0.0f;
bool FSMabstract::buffXixue = false;

// ---------------------------------------------------------------- shared rules of the kinds

Entity* FSMabstract::ship() {
    return PlayerManger::instance ? PlayerManger::instance->player : nullptr;
}

bool FSMabstract::runHeld() {
    return RunState::held();
}

bool FSMabstract::shipCloserThan(float range) const {
    Entity* target = ship();
    if (!target) return false;
    return sd::Vec3::distance(target->position(), entity().position()) < range;
}

void FSMabstract::switchState(StateMap& states, Istate*& current, StateType type) {
    if (current) current->OnExit();
    auto it = states.find(type);
    current = it == states.end() ? nullptr : it->second.get();
    if (current) current->OnEnter();
}

void FSMabstract::knockBackFrame(bool blink) {
    pathMove(attribute, false);
    entity().translate({0, -baseTuning_.bounchSpeed * sd::Time::deltaTime(), 0}, sd::Space::Self);
    // One pending end at a time: the push lasts bounchSeconds from its first frame.
    if (isInvoking("endBounch")) return;
    invoke("endBounch", baseTuning_.bounchSeconds, [this] { endBounch(); });
    if (blink && entity().activeInHierarchy()) startRoutine(pushBlink());
}

void FSMabstract::endBounch() {
    if (attribute) attribute->isBounch = false;
    if (!dying_) pathMove(attribute, true);
}

sd::Routine FSMabstract::pushBlink() {
    co_await sd::seconds(baseTuning_.blinkShown);
    if (attribute && attribute->spriteRenderer)
        attribute->spriteRenderer->setColor(Color(1, 1, 1, 0));
    co_await sd::seconds(baseTuning_.blinkHidden);
    if (attribute && attribute->spriteRenderer) attribute->spriteRenderer->setColor(Color::white());
    if (!dying_) pathMove(attribute, true);
}

void FSMabstract::lowerLeaveEmeny() {
    RunState::events().publish(EnemyDown{false, true});
}

void FSMabstract::leaveWithoutKill() {
    RunState::events().publish(EnemyGone{&entity()});  // the wave director frees its place
    entity().setActive(false);
}

void FSMabstract::playSound(const std::shared_ptr<const sd::AudioClip>& clip) {
    if (AudioManger::instance) AudioManger::instance->playEffect(clip);
}

// ---------------------------------------------------------------- damage

void FSMabstract::ReduceHP(Entity*, EmenyAttribute* a, int att) {
    // A dying enemy has its collider off; a second bullet of the same physics step must not
    // kill it again (that would count the kill twice).
    if (!a || dying_) return;
    a->HP -= att;
    if (a->HP < 0) {
        countDownLeaveEmeny(true);
        Dead(a);
        return;
    }
    pathMove(a, false);
    Injurd2();
}

void FSMabstract::PlayerBodyContact() {
    if (isWudi || dying_ || !attribute) return;
    PlayerManger* ship = PlayerManger::instance;
    if (ship && !ship->isExistIronBody && RandomUtils::random(0, 10) <= 5) ship->redureHP(1, HurtSource::Ram);
    attribute->isBounch = true;
    attribute->HP -= 1;
    // A ram is a hit too: the pilot hears it like a bullet's (the marker shows it).
    if (AudioManger::instance) AudioManger::instance->playHit();
    Injurd2();
    if (attribute->HP >= 0) {
        isWudi = true;
        invoke("closeWudi", baseTuning_.wudiSeconds, [this] { closeWudi(); });
        return;
    }
    countDownLeaveEmeny(false);
    Dead(attribute);
}

void FSMabstract::countDownLeaveEmeny(bool chat) {
    // The counter lives with the wave director's EnemyManger; the tips and the tutorial read it.
    RunState::events().publish(EnemyDown{chat});
}

// ---------------------------------------------------------------- hurt blink

void FSMabstract::Injurd2() {
    if (!entity().activeInHierarchy()) return;
    startRoutine(hurtBlink());
}

sd::Routine FSMabstract::hurtBlink() {
    if (PlayerManger::instance) PlayerManger::instance->ClearEmenyTimer();
    PoolManger::Release(PoolType::HurtEffect, entity().position());
    co_await sd::seconds(baseTuning_.blinkShown);
    if (attribute && attribute->spriteRenderer)
        attribute->spriteRenderer->setColor(Color(1, 1, 1, 0));
    co_await sd::seconds(baseTuning_.blinkHidden);
    if (attribute && attribute->spriteRenderer) attribute->spriteRenderer->setColor(Color::white());
    // A blink that ends during the explosion leaves the wreck where it is.
    if (!dying_) pathMove(attribute, true);
}

// ---------------------------------------------------------------- death and reuse

void FSMabstract::Dead(EmenyAttribute* att) {
    if (dying_) return;
    const RunState* run = RunState::current();
    const bool remark = RandomUtils::random(0, 10) <= 1 && run && run->isEndHelp;
    attribute = att;
    dying_ = true;
    RunState::events().publish(EnemyDying{&entity(), entity().position(), remark,
                                          entity().name() == kHelpBossClone});
    if (!startRoutine(Destroy())) {
        // Not active: no explosion, no drop, no kill.
        returnInit();
        entity().setActive(false);
    }
}

sd::Routine FSMabstract::Destroy() {
    Entity& self = entity();
    pathMove(attribute, false);
    if (attribute && attribute->spriteRenderer) {
        attribute->spriteRenderer->setColor(Color::red());
        attribute->spriteRenderer->setEnabled(false);
    }
    if (Entity* boom = self.child(0)) {
        // Start every explosion from its resting size (a reused enemy's is still blown up).
        if (!explosionScaleKnown_) {
            explosionRestScale_ = boom->localScale();
            explosionScaleKnown_ = true;
        }
        boom->setLocalScale(explosionRestScale_);
        boom->setActive(true);
        const float full = baseTuning_.explosionScale;
        sd::Tweens::scale(*boom, sd::Vec3{full, full, 0}, baseTuning_.explosionGrow);
    }
    if (attribute && GameData::Instance().isEndHelp &&
        RandomUtils::CoinProbability(attribute->coinProbability + addBuffCoinPro))
        PoolManger::Release(PoolType::Coin, self.position());
    if (buffXixue && RandomUtils::random(0, 10) <= 1 && PlayerManger::instance)
        PlayerManger::instance->addHP(1);
    setEnabled(false);
    setBoxColliderEnabled(false);

    co_await sd::seconds(baseTuning_.deathSeconds);
    // The combo, then the wave director (kills, goal, refill) hear it.
    RunState::events().publish(EnemyDestroyed{&self, self.position()});
    returnInit();
    entity().setActive(false);
}

void FSMabstract::returnInit() {
    dying_ = false;
    if (attribute) attribute->HP = attribute->initHP;
    if (Entity* boom = entity().child(0)) boom->setActive(false);
    setEnabled(true);
    setBoxColliderEnabled(true);
    if (attribute && attribute->spriteRenderer) {
        attribute->spriteRenderer->setEnabled(true);
        attribute->spriteRenderer->setColor(Color::white());
    }
}

void FSMabstract::resetForFlight() {
    // Whatever the last flight left (a death cut short by a wave clear, hits taken, a guard's
    // heightening, a scale tween on its way), a pooled enemy comes back as its template made it.
    Entity& self = entity();
    if (!restScaleKnown_) {
        restScale_ = self.localScale();
        restScaleKnown_ = true;
    }
    sd::Tweens::killAll(self);
    self.setLocalScale(restScale_);
    isWudi = false;
    returnInit();
}

// ---------------------------------------------------------------- engine parts

void FSMabstract::onCollisionEnter(const sd::Collision& collision) {
    if (collision.entity && collision.entity->compareTag("Player")) PlayerBodyContact();
}

void FSMabstract::setBoxColliderEnabled(bool on) {
    if (auto* box = entity().getComponent<sd::BoxCollider>()) box->setEnabled(on);
}

void FSMabstract::takePathParts(EmenyAttribute* a) {
    if (!a) return;
    a->pathQuery = a->entity().getComponent<sd::NavSeeker>();
    a->pathFollower = a->entity().getComponent<sd::NavFollower>();
    a->destinationSetter = a->entity().getComponent<sd::NavDestinationSetter>();
}

void FSMabstract::bindPathGraph(EmenyAttribute* a) {
    if (!a || !a->pathQuery) return;
    const sd::Vec2 at = entity().position().xy();
    for (sd::NavGrid* g : sd::NavGrid::all(scene(), true)) {
        const auto& s = g->settings();
        const sd::Vec2 c = g->entity().position().xy() + s.center;
        if (std::abs(at.x - c.x) <= 0.5f * s.size.x && std::abs(at.y - c.y) <= 0.5f * s.size.y) {
            a->pathQuery->setGridEntity(&g->entity());
            return;
        }
    }
}

void FSMabstract::pathMove(EmenyAttribute* a, bool on) {
    if (a && a->pathFollower) a->pathFollower->canMove = on;
}

void FSMabstract::pathTurn(EmenyAttribute* a, bool on) {
    if (a && a->pathFollower) a->pathFollower->canRotate = on;
}

void FSMabstract::pathTarget(EmenyAttribute* a, Entity* target) {
    if (a && a->destinationSetter) a->destinationSetter->setTarget(target);
}
