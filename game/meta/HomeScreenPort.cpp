/*
 * Each call looks at `current` afresh, so a panel may call whether or not a home screen is alive;
 * nothing is queued for one that appears later.
 */
#include "game/meta/HomeScreenPort.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"

HomeScreenPort* HomeScreenPort::current = nullptr;

void HomeScreenPort::pop(const std::string& text, float seconds) {
    if (current)
        current->openPop(text, seconds);
    else
        sd::Log::write("提示：", text);
}

void HomeScreenPort::useUpBox() {
    if (current) {
        current->reduceBoxNum();
        return;
    }
    // The count in memory is lowered before it is saved, so both hold the same number.
    GameData& g = GameData::Instance();
    g.boxNum -= 1;
    SaveSystem::Instance().Save_Game_Data(g);
}

void HomeScreenPort::deskIcons(bool shown) {
    if (!current) return;
    if (shown)
        current->showDeskIcons();
    else
        current->closeDeskIcons();
}

void HomeScreenPort::startAndJiku(bool shown) {
    if (!current) return;
    if (shown)
        current->showStartAndJiku();
    else
        current->hideStartAndJiku();
}

void HomeScreenPort::walletCounters() {
    if (current) current->updateCoinAndSinalShow(0, 0);
}

void HomeScreenPort::startGame() {
    // Without a home screen this is not skipped: the game scene is loaded directly, so a panel
    // shown alone can still start a run.
    if (current)
        current->StartGame();
    else
        sd::SceneManager::load(RunState::kGameScene);
}
