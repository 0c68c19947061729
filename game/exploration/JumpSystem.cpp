/*
 * Carries a jump from the ship's contact to the end of the warp. The trigger filters the contact,
 * locks the ship and stops the run; a tween sequence then sweeps the lines in, and a delayed call
 * records the tutorial's warp, announces the end and hides the device. isJumpSystem keeps a second
 * contact from starting the chain again; it is set here, and nothing in these steps clears it.
 */
#include "game/exploration/JumpSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

using sd::Entity;
using sd::Tweens;

JumpSystem* JumpSystem::instance = nullptr;

void JumpSystem::start() {
    // The pulse: a little bigger and back, for ever. Started once per device.
    const sd::Vec3 s = entity().localScale();
    // One swing lasts 1 s: a scale of 1 grows to 1.2 on each axis, then shrinks back over the next
    // second.
    tweener = Tweens::scale(entity(), s + sd::Vec3{0.2f, 0.2f, 0.2f}, 1.0f)
                  .setLoops(-1, sd::LoopType::Yoyo);
    tweener.play();
}

void JumpSystem::onTriggerEnter(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    // A device already jumping ignores the ship's further contacts.
    if (isJumpSystem) return;
    // Has to come before the steps below: a blocked jump leaves the ship, the waves and the run
    // untouched, and a later contact can try again.
    if (jianceIsSaveEmeny()) return;
    sd::Log::write("出发点测试");
    if (PlayerManger* ship = PlayerManger::instance) ship->jump(entity());
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->clearAllMave();
    RunState::events().publish(WarpLocked{});
    if (PlayerManger* ship = PlayerManger::instance) ship->clearJoy();
    if (RunState* run = RunState::current()) run->stopGame();
    anim();
}

bool JumpSystem::jianceIsSaveEmeny() {
    const sd::Vec3 p = entity().position();
    const auto found =
        sd::PhysicsWorld::of(entity().scene()).overlapCircleAll({p.x, p.y}, radius2 + 1.0f, targetLayer2);
    if (found.empty() || found.front()->entity().tag() != "emeny") return false;
    RunState::events().publish(WarpBlocked{});
    return true;
}

void JumpSystem::anim() {
    tweener.pause();
    if (boxBody) boxBody->setActive(true);
    if (horizontalLine) horizontalLine->setActive(true);
    if (verticalLine) verticalLine->setActive(true);
    isJumpSystem = true;
    if (AudioManger::instance) AudioManger::instance->playEffect(jumpSound);
    auto seq = Tweens::sequence(entity());
    if (horizontalLine)
        seq.append(Tweens::localMoveY(*horizontalLine, 0.0f, 1.0f).setEase(sd::Ease::InSine));
    if (verticalLine)
        seq.append(Tweens::localMoveX(*verticalLine, 0.0f, 0.8f).setEase(sd::Ease::InSine));
    // Appended tweens run one after the other, so with both lines present animAfter comes 1.0 +
    // 0.8 + 0.3 = 2.1 s after the start; a missing line takes its share out of the sum.
    seq.onComplete([this] { invoke("animAfter", 0.3f, [this] { animAfter(); }); });
    seq.play();
}

void JumpSystem::animAfter() {
    GameData& data = GameData::Instance();
    const bool tutorial = !data.isEndHelp;
    if (tutorial) {
        // The tutorial's warp: the profile remembers it before anything else happens.
        data.oneEndHelp = true;
        SaveSystem::Instance().Save_Game_Data(data);
    }
    if (boxBody) boxBody->setActive(true);
    // The robot ends the tutorial after its delay, the run controller starts the next sector.
    RunState::events().publish(WarpFinished{tutorial});
    returnState();
}

void JumpSystem::returnState() {
    if (horizontalLine) {
        // The sweep ended with this line's y at 0; without the reset the next jump would have no
        // distance left to cover. The vertical line's x needs the same.
        horizontalLine->setLocalPosition(horizontalLineStart);
        horizontalLine->setActive(false);
    }
    if (verticalLine) {
        verticalLine->setLocalPosition(verticalLineStart);
        verticalLine->setActive(false);
    }
    if (boxBody) boxBody->setActive(false);
    entity().setActive(false);
}
