#include "game/bot/AttractRun.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/DailySector.h"
#include "game/flow/RunState.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

void AttractRun::begin() {
    if (active_) return;
    active_ = true;
    SaveSystem::Instance().holdWrites(true);
    // A run past the tutorial, with the ship the player has, and no pre-run item of theirs.
    GameData& g = GameData::Instance();
    g.isEndHelp = true;
    g.oneEndHelp = false;
    AwakeBoxItemManger::Instance().boxItems.clear();
    DailySector::disarm();
    sd::Log::write("演示开始");
    sd::SceneManager::load(RunState::kGameScene);
}

void AttractRun::end() {
    if (!active_) return;
    active_ = false;
    AwakeBoxItemManger::Instance().boxItems.clear();
    // Whatever the demonstration changed in memory goes; the files were never written.
    SaveSystem& save = SaveSystem::Instance();
    save.holdWrites(false);
    PlayerData::resetShared();
    GameData::resetShared();
    GameSet::resetShared();
    CountData::resetShared();
    PlayerPrefs::resetShared();
    save.forgetReads();
    save.loadProfile();
    sd::Log::write("演示结束");
    sd::SceneManager::load(RunState::kHomeScene);
}
