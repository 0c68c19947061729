#include "game/hud/GameOverViewEffect.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/RunState.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/waves/EnemyMaveManger.h"

int GameOverViewEffect::score(int kills, int coins) {
    return static_cast<int>(static_cast<float>(kills) * 0.8f + static_cast<float>(coins) * 0.2f);
}

void GameOverViewEffect::recordRun() {
    RunState* game = RunState::current();
    EnemyMaveManger* waves = EnemyMaveManger::instance;
    if (!game || !waves) return;
    CountData& best = CountData::Instance();
    best.setScore(score(waves->zongKillEnemyNum, game->partCoin));
    best.setPart(waves->nowMaveLV);
    SaveSystem::Instance().Save_Count_Data(best);
}

void GameOverViewEffect::returnHome() {
    RunState* game = RunState::current();
    if (!game) return;
    if (!GameData::Instance().isEndHelp) {
        RunState::events().publish(TutorialLeft{});  // the run controller ends the tutorial
        return;
    }
    PlayerData& wallet = PlayerData::Instance();
    wallet.addCoin(game->partCoin);
    wallet.signalCoin += game->partSignalCoin;
    game->ClearPartCoin();
    game->ClearPartSignalCoin();
    SaveSystem::Instance().Save_Player_Data(wallet);
    sd::Log::write(wallet.ToString());
    sd::SceneManager::load(RunState::kHomeScene);
}
