#include "game/ship/PlayerManger.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "game/flow/GameManger.h"
#include "game/hud/NumberText.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/upgrades/BuffSystem.h"
#include "game/upgrades/KillSystemManger.h"

PlayerManger* PlayerManger::instance = nullptr;

void PlayerManger::awake() {
    player = &entity();
    instance = this;
}

void PlayerManger::start() {
    initLocalScale = entity().localScale();
}

void PlayerManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManger::closeJump() {
    isMove = true;
}

void PlayerManger::OutSpaceShip() {
    if (zuliJiance) zuliJiance->setActive(false);
    if (spaceMan) spaceMan->setActive(true);
}

void PlayerManger::InSpaceShip() {
    if (spaceMan) spaceMan->setActive(false);
}

void PlayerManger::openShield() {
    isExistShield = true;
    if (shield) shield->setActive(true);
}

void PlayerManger::closeShield() {
    isExistShield = false;
    if (shield) shield->setActive(false);
}

bool PlayerManger::redureHP(int i) {
    if (KillSystemManger::instance) KillSystemManger::instance->stopKill();
    EmenyTimer = 0;
    if (TipDialog::instance) TipDialog::instance->openPlayerHPpop();
    if (isExistShield) {
        closeShield();
        return true;
    }
    UIManger* hud = UIManger::instance;
    if (hud) hud->ScreenBorderEffect(BorderEffectType::Red);
    if (HP > 0) {
        HP -= static_cast<float>(i);
        if (hud) hud->UpdateHpShow(true, static_cast<float>(i));
        if (HP == 1 && BuffSystem::instance &&
            BuffSystem::instance->verifyPlayerExist(BuffType::DeathBlow)) {
            sd::Log::write("开启致命一击");
            aggress = 30;
        }
    } else if (GameManger::instance && !GameManger::instance->isDead && hud) {
        hud->showDeadView();
    }
    return true;
}

void PlayerManger::addHP(float i) {
    openPoP("HP+" + NumberText::shortest(i));
    HP = HP + i < maxHP ? HP + i : maxHP;
    if (UIManger::instance) UIManger::instance->UpdateHpShow(HP);
}

void PlayerManger::openPoP(const std::string& str) {
    if (!playerPop) return;
    if (auto* text = playerPop->getComponent<sd::TextMesh>()) text->setText(str);
    playerPop->setActive(true);
}

void PlayerManger::AddSpeed(float percent) {
    initMaxSpped = percent;
    sd::Log::write("速度：", percent);
}

void PlayerManger::AddHit() {
    if (HitSpriteRenderer) HitSpriteRenderer->entity().setActive(true);
}

void PlayerManger::openGear() {
    if (Gear) Gear->setActive(true);
}

void PlayerManger::changeBig() {
    sd::Tweens::scale(entity(), {2.1f, 2.1f, 2.1f}, 1.0f)
        .setEase(sd::Ease::InQuint)
        .onComplete([this] { initLocalScale = entity().localScale(); });
}

void PlayerManger::changeSmall() {
    sd::Tweens::scale(entity(), {0.5f, 0.5f, 1.6f}, 1.0f)
        .setEase(sd::Ease::InQuint)
        .onComplete([this] { initLocalScale = entity().localScale(); });
}

void PlayerManger::clearJoy() {
    joy_x = joy_y = 0;
    if (fixedJoystick) fixedJoystick->resetKnob();
    isMove = false;
}
