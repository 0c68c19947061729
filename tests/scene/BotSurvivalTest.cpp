// The pilot bot holds its own: from a pilot who has finished the tutorial and has nothing else
// (10 hit points, no modules), it fights through to sector 5, the first with flash enemies,
// collection sector 4 included, on each of ten seeds within five simulated minutes. It plays
// only through a player's inputs, so this is the game's balance as much as the bot's skill: a
// change that makes the early sectors unwinnable shows up here. tools/bot_survival.sh flies
// more seeds for longer and prints how far each got.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/bot/PilotBot.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

constexpr int kSeeds = 10;
constexpr int kGoalSector = 5;
constexpr float kMinutes = 5.0f;

class BotSurvivalTest : public sd::test::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        sd::Screen::setSize(1280, 720);  // the game's own window
        sd::Log::setConsoleEnabled(false);
    }
    void TearDown() override {
        PilotBot::flyEveryRun = false;
        sd::Log::setConsoleEnabled(true);
        HudSceneFixture::TearDown();
    }

    struct Outcome {
        int sector = 0;
        float seconds = 0;
        bool died = false;
    };

    /// One run from a fresh veteran profile with the bot flying it.
    Outcome fly(std::uint64_t seed) {
        sd::SceneManager::unloadAll();
        sd::Time::reset();
        sd::Input::reset();
        for (const auto& f : std::filesystem::directory_iterator(dataDir.path()))
            std::filesystem::remove_all(f.path());
        PlayerData::resetShared();
        GameData::resetShared();
        GameSet::resetShared();
        CountData::resetShared();
        SaveSystem::Instance().forgetReads();
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.oneEndHelp = true;
        SaveSystem::Instance().Save_Game_Data(g);
        sd::Random::seed(seed);
        PilotBot::flyEveryRun = true;
        load("SampleScene");
        Outcome out;
        const int limit = static_cast<int>(kMinutes * 60 * 60);
        for (int f = 0; f < limit; ++f) {
            frames(1);
            const GameManger* gm = GameManger::instance;
            const EnemyMaveManger* waves = EnemyMaveManger::instance;
            if (!gm || !waves) break;
            out.sector = waves->nowMaveLV;  // counted up as each sector starts: sector n is n
            out.seconds = static_cast<float>(f) / 60.0f;
            if (gm->isDead) {
                out.died = true;
                break;
            }
            if (out.sector >= kGoalSector) break;
        }
        return out;
    }
};

TEST_F(BotSurvivalTest, TheBotReachesSectorFiveOnTenSeeds) {
    std::string table;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const Outcome o = fly(static_cast<std::uint64_t>(seed));
        char line[96];
        std::snprintf(line, sizeof line, "seed %2d: sector %d after %5.1f s%s\n", seed, o.sector,
                      o.seconds, o.died ? " (died)" : "");
        table += line;
        EXPECT_GE(o.sector, kGoalSector) << "seed " << seed << (o.died ? ": died" : ": too slow");
    }
    std::printf("%s", table.c_str());
}

}  // namespace
