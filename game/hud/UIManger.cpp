#include "game/hud/UIManger.h"

#include "engine/scene/Entity.h"
#include "game/flow/GameManger.h"
#include "game/ship/AudioManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"

UIManger* UIManger::instance = nullptr;

namespace {
void setShown(sd::Entity* e, bool on) {
    if (e) e->setActive(on);
}
}  // namespace

void UIManger::hideHandleUI() {
    handleShown = false;
    for (sd::Entity* e : {xianzhiButton, fixedJoystick, attButton, missButton}) setShown(e, false);
    if (PlayerManger::instance) PlayerManger::instance->clearJoy();
}

void UIManger::showHanleUI() {
    handleShown = true;
    setShown(xianzhiButton, true);
    setShown(fixedJoystick, true);
    if (PlayerManger::instance) PlayerManger::instance->returnToJoy();
    setShown(attButton, true);
    setShown(missButton, true);
}

void UIManger::showLayoutPanel() {}
void UIManger::hideClear() {}
void UIManger::changeSkyScane() {}
void UIManger::changeSpaceManScane() {}
void UIManger::ChangeSance(GameSance s) {
    sance = s;
}
void UIManger::showBanner(const std::string& content, int type) {
    bannerText = type == 1 ? "采集区" : content;
}
void UIManger::updateXingQuView(int sector) {
    xingQu = sector;
}

void UIManger::UpdateHpShow(float hp) {
    shownHp = hp;
}
void UIManger::UpdateHpShow(bool, float) {
    ++hpReduceCount;
    if (PlayerManger::instance) shownHp = PlayerManger::instance->HP;
}

void UIManger::ScreenBorderEffect(BorderEffectType type) {
    lastBorderEffect = type;
    ++borderEffectCount;
}

void UIManger::showDeadView() {
    ++deadViewCount;
    if (AudioManger::instance) AudioManger::instance->playOverAudio();
    if (GameManger::instance) {
        GameManger::instance->stopGame();
        GameManger::instance->isDead = true;
    }
}

void UIManger::AddPlayerLV(float f) {
    levelBar += f;
}
void UIManger::clearPlayerLVShow(float) {
    levelBar = 0;
}
void UIManger::updatePlayerLV(int level) {
    shownLevel = level;
}
void UIManger::showBufView() {
    ++bufViewCount;
}

void UIManger::showXianzhiButton() {
    xianzhiButtonUsable = true;
}
void UIManger::hideXianzhiButton() {
    xianzhiButtonUsable = false;
}
void UIManger::showWaiBianKuang() {
    waiBianKuangShown = true;
}

void UIManger::closeXianzhi() {
    ++closeXianzhiCount;
    if (CameraManger::instance) CameraManger::instance->trackPlayer();
    if (PlayerManger::instance) PlayerManger::instance->clearXianzhiJindu();
}

void UIManger::showHelpJiaocheng() {
    ++helpJiaochengCount;
}
void UIManger::fluashKillNum(int num) { shownKillNum = num; }
void UIManger::flush_Guanqia_kill(int killed, int needKill) {
    shownGuanqiaKilled = killed;
    shownGuanqiaNeed = needKill;
}
void UIManger::OpenNavigation(sd::Entity* target) { navigationTarget = target; }
void UIManger::CloseNavigation() { navigationTarget = nullptr; }
void UIManger::changeBackGround(int) { ++backGroundChanges; }
void UIManger::showHelpJiaocheng2() { helpJiaocheng2Shown = true; }
