// The profile in the real scenes: whichever scene the game starts in reads every record before
// anything is saved, and a damaged save is told once on the home screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Text.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/profile/CountData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"

namespace {

class SaveProfileSceneTest : public sd::test::GameSceneFixture {
protected:
    void newProcess() {
        PlayerData::resetShared();
        CountData::resetShared();
        SaveSystem::Instance().forgetReads();
    }
    std::string homeText(sd::Scene& scene) {
        sd::Entity* menu = scene.find("主菜单");
        auto* label = menu ? menu->getComponent<sd::ui::Text>() : nullptr;
        return label ? label->text() : "";
    }
};

TEST_F(SaveProfileSceneTest, ARunStartedStraightInTheGameSceneKeepsTheBestResults) {
    writeProfile(true);
    CountData best;
    best.part = 3;
    best.score = 120;
    SaveSystem::Instance().Save_Count_Data(best);
    newProcess();  // a launch with --scene SampleScene: the home scene never ran
    load("SampleScene");
    frames(1);
    GameOverViewEffect::recordRun();  // the first game over, a weak run
    newProcess();
    SaveSystem::Instance().Load_Count_Data();
    EXPECT_EQ(CountData::Instance().part, 3);
    EXPECT_EQ(CountData::Instance().score, 120);
}

TEST_F(SaveProfileSceneTest, ADamagedWalletIsRestoredAndToldOnceOnTheHomeScreen) {
    writeProfile(true);
    PlayerData p;
    p.coin = 250;
    SaveSystem::Instance().Save_Player_Data(p);
    p.coin = 260;
    SaveSystem::Instance().Save_Player_Data(p);
    {
        std::ofstream f(dataDir.str() + SaveSystem::kPlayerDataFile, std::ios::binary | std::ios::trunc);
        f << "\x10not a save file!";
    }
    newProcess();
    sd::Scene& home = load("新主界面");
    frames(1);
    EXPECT_EQ(PlayerData::Instance().coin, 250);
    const std::string shown = homeText(home);
    EXPECT_NE(shown.find("金币与物品"), std::string::npos) << shown;
    EXPECT_NE(shown.find("备份恢复"), std::string::npos) << shown;
    EXPECT_NE(shown.find("金币 250"), std::string::npos) << shown;

    // Back home after a run: nothing to tell any more.
    sd::Scene& again = load("新主界面");
    frames(1);
    EXPECT_EQ(homeText(again).find("备份恢复"), std::string::npos);
}

}  // namespace
