// The pilot bot holds its own from a fresh profile: the game opens on the home screen, the
// logo hands a new pilot to the tutorial, the bot plays it through (the layout panel, the
// terminal and its name, the lane, the restriction device, the scan, the walk, the warp, the
// way home), starts a run from the home screen and fights through to sector 5, the first with
// flash enemies, collection sector 4 included. Each seed gets a bounded number of simulated
// minutes; every seed must finish the tutorial, none may stall and none may go down before
// sector 5. A seed flies the same way on every machine and in every run: the refused requests
// (the name, the scores) are answered a fixed number of frames after they were made, as in a
// headless launch. Over seeds 1-130, 128 reach sector 5 (62 and 114 go down in collection
// sector 4), so a seed of 1-10 that falls after a change is worth a look at its replay
// (SD_BOT_SURVIVAL_SEEDS=FIRST-LAST flies other seeds). It plays only through a player's
// inputs, so this is the game's balance as much as the bot's skill: a change that makes the
// tutorial or the early sectors unwinnable shows up here. tools/bot_survival.sh flies more
// seeds for longer and prints how far each got.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/bot/PilotBot.h"
#include "game/flow/RunState.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

constexpr int kSeeds = 10;
constexpr int kGoalSector = 5;
constexpr float kTutorialMinutes = 3.0f;
constexpr float kRunMinutes = 5.0f;

class BotSurvivalTest : public sd::test::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        sd::Screen::setSize(1280, 720);  // the game's own window
        sd::Log::setConsoleEnabled(false);
        sd::Settings s = sd::Settings::current();
        saved_ = s;
        s.boardUrl = "http://127.0.0.1:1";  // offline: the name and the scores go nowhere
        sd::Settings::install(s);
        // As a headless launch does: each refused request is answered a fixed number of frames
        // after it was made, not whenever the refusal comes in wall time, so a seed flies the
        // same way on every machine and every run.
        sd::HttpClient::setAnswerFrames(30);
    }
    void TearDown() override {
        PilotBot::flyEveryRun = false;
        sd::Settings::install(saved_);
        sd::Log::setConsoleEnabled(true);
        HudSceneFixture::TearDown();
    }

    struct Outcome {
        float tutorialSeconds = -1;  // when the tutorial's run ended (-1: it never did)
        int sector = 0;              // reached by the first run after it
        float seconds = 0;           // into that run
        bool died = false;
    };

    /// A launch of the game with an empty data folder and the bot at the controls.
    Outcome fly(std::uint64_t seed) {
        freshLaunch();
        sd::Random::seed(seed);
        PilotBot::flyEveryRun = true;
        load(RunState::kHomeScene);
        Outcome out;
        const int fps = 60;
        int f = 0;
        // The tutorial: its run, then the way home.
        for (; f < static_cast<int>(kTutorialMinutes * 60 * fps); ++f) {
            frames(1);
            if (GameData::Instance().isEndHelp && sd::SceneManager::activeName() == RunState::kHomeScene) {
                out.tutorialSeconds = static_cast<float>(f) / fps;
                break;
            }
        }
        if (out.tutorialSeconds < 0) return out;
        // The next run, started from the home screen.
        int runStart = -1;
        for (int g = 0; g < static_cast<int>(kRunMinutes * 60 * fps); ++g) {
            frames(1);
            const GameManger* gm = GameManger::instance;
            const EnemyMaveManger* waves = EnemyMaveManger::instance;
            if (!gm || !waves) {
                if (runStart >= 0) break;  // the run is over and home again
                continue;
            }
            if (runStart < 0) runStart = g;
            out.sector = waves->nowMaveLV;  // counted up as each sector starts: sector n is n
            out.seconds = static_cast<float>(g - runStart) / fps;
            if (gm->isDead) {
                out.died = true;
                break;
            }
            if (out.sector >= kGoalSector) break;
        }
        return out;
    }
    sd::Settings saved_;
};

TEST_F(BotSurvivalTest, FromAFreshProfileTheBotFinishesTheTutorialAndReachesSectorFive) {
    // SD_BOT_SURVIVAL_SEEDS=FIRST-LAST flies other seeds (CI flies 1-10).
    int first = 1, last = kSeeds;
    if (const char* range = std::getenv("SD_BOT_SURVIVAL_SEEDS"))
        if (std::sscanf(range, "%d-%d", &first, &last) != 2 || first < 1 || last < first) first = 1, last = kSeeds;
    std::string table;
    for (int seed = first; seed <= last; ++seed) {
        const Outcome o = fly(static_cast<std::uint64_t>(seed));
        char line[128];
        std::snprintf(line, sizeof line, "seed %2d: tutorial %5.1f s, sector %d after %5.1f s%s\n", seed,
                      o.tutorialSeconds, o.sector, o.seconds, o.died ? " (died)" : "");
        table += line;
        ASSERT_GE(o.tutorialSeconds, 0.0f) << "seed " << seed << ": the tutorial never ended";
        EXPECT_EQ(GameData::Instance().playerName, "试飞员") << "seed " << seed;
        // Too slow is never all right: a bot that stalls is stuck on something.
        EXPECT_TRUE(o.sector >= kGoalSector || o.died) << "seed " << seed << ": too slow, in sector " << o.sector;
        EXPECT_FALSE(o.died) << "seed " << seed << ": went down in sector " << o.sector;
    }
    std::printf("%s", table.c_str());
}

}  // namespace
