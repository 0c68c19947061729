#include "game/hud/UIManger.h"

UIManger* UIManger::instance = nullptr;

void UIManger::hideHandleUI() { handleShown = false; }
void UIManger::showHanleUI() { handleShown = true; }
void UIManger::showLayoutPanel() {}
void UIManger::hideClear() {}
void UIManger::changeSkyScane() {}
void UIManger::changeSpaceManScane() {}
void UIManger::ChangeSance(GameSance s) { sance = s; }
void UIManger::showBanner(const std::string& content, int type) {
    bannerText = type == 1 ? "采集区" : content;
}
void UIManger::updateXingQuView(int sector) { xingQu = sector; }
void UIManger::UpdateHpShow(float) {}
void UIManger::UpdateHpShow(bool, float) {}
void UIManger::fluashKillNum(int num) { shownKillNum = num; }
void UIManger::flush_Guanqia_kill(int killed, int needKill) {
    shownGuanqiaKilled = killed;
    shownGuanqiaNeed = needKill;
}
void UIManger::OpenNavigation(sd::Entity* target) { navigationTarget = target; }
void UIManger::CloseNavigation() { navigationTarget = nullptr; }
void UIManger::changeBackGround(int) { ++backGroundChanges; }
void UIManger::showHelpJiaocheng2() { helpJiaocheng2Shown = true; }
