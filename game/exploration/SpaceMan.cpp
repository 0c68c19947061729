#include "game/exploration/SpaceMan.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/exploration/JumpSystem.h"
#include "game/exploration/RopeManger.h"
#include "game/exploration/SigalPoint.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

using sd::Entity;
using sd::Log;

SpaceMan* SpaceMan::instance = nullptr;

namespace {
Entity* ship() {
    PlayerManger* pm = PlayerManger::instance;
    return pm ? pm->player : nullptr;
}
}  // namespace

void SpaceMan::onEnable() {
    getSignalItem = false;
    if (indicator) indicator->setActive(false);
    setHatch(true);
    bindSignal();
}

void SpaceMan::onDisable() { setHatch(false); }

void SpaceMan::bindSignal() {
    // Every walk binds afresh: the same pooled signal point comes back in every collection
    // sector, and a binding kept from an earlier walk would leave the astronaut at the origin.
    Entity* s = ship();
    if (s) entity().setPosition(s->position());
    const sd::Vec3 p = entity().position();
    const auto found = sd::PhysicsWorld::of(entity().scene()).overlapCircleAll({p.x, p.y}, kFindRadius);
    std::string names;
    Entity* bound = nullptr;
    for (sd::Collider* c : found) {
        names += c->entity().name() + " ";
        if (c->entity().tag() == "signalPoint") bound = &c->entity();
    }
    Log::write("检测到物体", static_cast<int>(found.size()), names);
    if (!bound && SigalPoint::current()) bound = &SigalPoint::current()->entity();  // the sector's signal, wherever it drifted
    signalItem = sd::EntityRef::forFlight(bound);
    boundSignal_ = bound;
    if (!bound) {
        // Nothing to fetch: the pilot climbs back in rather than float about for ever (only a
        // walk the run began, tether out, is ended).
        Log::write("没有发现信号源");
        if (RopeManger::instance && RopeManger::instance->isOpen) RunState::events().publish(WalkAborted{});
        return;
    }
    if (auto* point = bound->getComponent<SigalPoint>()) point->ChangeSpaceMan(walkArea);
}

void SpaceMan::lateUpdate() {
    // The tether is only so long.
    Entity* s = ship();
    if (!s || !RopeManger::instance || !RopeManger::instance->isOpen) return;
    const sd::Vec3 from = s->position();
    sd::Vec3 d = entity().position() - from;
    d.z = 0;
    const float len = d.length();
    if (len > kTetherLength) entity().setPosition(from + d * (kTetherLength / len) + sd::Vec3{0, 0, entity().position().z - from.z});
}

void SpaceMan::onTriggerEnter(sd::Collider& other) {
    Entity& e = other.entity();
    if (!getSignalItem && e.tag() == "signalPoint") {
        pickUp(e);
        return;
    }
    if (getSignalItem && e.tag() == "Player") deliver(true);
}

void SpaceMan::onCollisionEnter(const sd::Collision& collision) {
    if (getSignalItem && collision.entity->tag() == "Player") deliver(false);
}

void SpaceMan::pickUp(Entity& signal) {
    Entity* target = &signal;
    sd::Tweens::move(signal, entity().position(), 0.3f).onComplete([this, target] {
        if (indicator) indicator->setActive(true);
        Log::write("检测到的信号源只：", target->name());
        getSignalItem = true;
        target->setParent(&entity(), false);
        target->setLocalPosition({0, 0, 0});
        if (auto* point = target->getComponent<SigalPoint>(); point && point->glow)
            if (auto* r = point->glow->getComponent<sd::SpriteRenderer>()) r->setColor(sd::Color(1, 1, 1, 0));
        if (AudioManger::instance) AudioManger::instance->playEffect(pickUpSound);
    });
}

void SpaceMan::deliver(bool byTrigger) {
    getSignalItem = false;
    PlayerManger* pm = PlayerManger::instance;
    if (pm) pm->bringSignal = true;
    GameData& data = GameData::Instance();
    const bool tutorial = !data.isEndHelp;
    if (tutorial) invoke("endHelp", 10.0f, [this] { endHelp(); });
    PoolManger::ClearAll(PoolType::SignalPoint);
    // The tutorial's own warp is opened by the run controller when it hears of the delivery.
    if (!tutorial && EnemyMaveManger::instance) EnemyMaveManger::instance->openJumpSystem();
    if (pm) pm->bringSignal = true;
    if (RunState* run = RunState::current()) run->AddPartSignalCoin(1);
    // The tips, the robot's lines and the return to the ship follow from the news.
    RunState::events().publish(SignalDelivered{byTrigger, tutorial});
}

void SpaceMan::endHelp() {
    // The tutorial's warp is out, or has jumped: its jump ends the tutorial in the game-over
    // view, which the pilot leaves for home. Going home from here would cut the flight to the
    // warp (or the view and the box it awards) short; this is only the way out when no warp
    // was placed.
    if (const JumpSystem* warp = JumpSystem::instance;
        warp && (warp->isJumpSystem || warp->entity().activeInHierarchy()))
        return;
    if (RunState::over()) return;
    GameData& data = GameData::Instance();
    data.isEndHelp = true;
    data.oneEndHelp = true;
    SaveSystem::Instance().Save_Game_Data(data);
    sd::SceneManager::load(RunState::kHomeScene);
}

void SpaceMan::destroy() {
    entity().setPosition({0, 0, 0});
    if (Entity* signal = boundSignal_.get()) {
        signal->setActive(false);
        // Home to its pooled point (hidden with it), so the pool hands out a whole point again.
        if (auto* point = signal->getComponent<SigalPoint>()) point->returnHome();
    }
    signalItem = {};
    boundSignal_ = {};
    entity().setActive(false);
}

void SpaceMan::setHatch(bool open) {
    if (Entity* s = ship())
        if (Entity* hatch = s->findChild(kHatch)) hatch->setActive(open);
}

