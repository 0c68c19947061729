// The same seed and the same input play the same session, twice in one process, with a hash of
// the state taken at every second: ten minutes of the scripted pilot's runs; and ten minutes of
// the pilot bot from an empty data folder (the tutorial, home, runs), recorded into a replay
// file and played back from it with the bot's hands off. A difference names the first second
// that differs (a draw from the wrong stream, a static that leaks from one session into the
// next, an order that depends on addresses). Across processes: tests/e2e/ReplayFileTest and
// tools/replay_check.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "game/bot/BuildId.h"
#include "game/bot/PilotBot.h"
#include "game/bot/ReplayClock.h"
#include "game/bot/ReplayFile.h"
#include "game/bot/ReplayPlayer.h"
#include "game/bot/ReplayRecorder.h"
#include "game/bot/StateHash.h"
#include "game/flow/RunState.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/ScriptedPilot.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint64_t kSeed = 7031;
constexpr int kSeconds = 10 * 60;

class ReplayTest : public sd::test::GameSceneFixture {
protected:
    /// One run from a fresh profile: the hashes at seconds 1 .. kSeconds.
    std::vector<std::uint64_t> play() {
        sd::SceneManager::unloadAll();
        sd::Time::reset();
        sd::Input::reset();
        PlayerData::resetShared();
        GameData::resetShared();
        GameSet::resetShared();
        PlayerPrefs::resetShared();
        CountData::resetShared();
        SaveSystem::Instance().forgetReads();
        writeProfile(true);
        sd::Random::seed(kSeed);
        sd::Scene& scene = load("SampleScene");
        frames(1);
        sd::test::ScriptedPilot pilot(scene);
        std::vector<std::uint64_t> hashes;
        for (int s = 0; s < kSeconds; ++s) {
            for (int f = 0; f < 60; ++f) {
                pilot.step();
                frames(1);
            }
            hashes.push_back(StateHash::of(&scene));
        }
        jumps = pilot.jumps;
        kills = EnemyMaveManger::instance->zongKillEnemyNum;
        return hashes;
    }
    int jumps = 0;
    int kills = 0;

    /// What a new process starts from: an empty data folder, a new logo, the clock, the seed,
    /// a video provider that has loaded nothing yet.
    void freshProcess() {
        freshLaunch();
        sd::RewardedVideo::install(nullptr);
        sd::Clock::install(std::make_shared<ReplayClock>(sd::LocalDateTime{2026, 12, 22, 20, 0, 0, 2}));
        sd::Random::seed(kSeed);
    }
    sd::test::TempDir files;
};

TEST_F(ReplayTest, TheSameSeedAndInputPlayTheSameTenMinutesTwice) {
    sd::Log::setConsoleEnabled(false);
    const auto first = play();
    const int firstKills = kills;
    const auto second = play();
    sd::Log::setConsoleEnabled(true);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kSeconds));
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t s = 0; s < first.size(); ++s)
        ASSERT_EQ(first[s], second[s]) << "the runs part at second " << s + 1;
    // The run was a real one: sectors fought and won.
    EXPECT_GT(firstKills, 20);
    EXPECT_GT(jumps, 1);
}

}  // namespace

TEST_F(ReplayTest, ABotsTenMinutesFromAFreshProfilePlayBackFromTheirInputLog) {
    sd::Log::setConsoleEnabled(false);
    sd::Settings settings = sd::Settings::current();
    const sd::Settings saved = settings;
    settings.boardUrl = "http://127.0.0.1:1";  // offline
    sd::Settings::install(settings);
    const std::string file = (files.path() / "bot.replay").string();
    PilotBot::flyEveryRun = true;
    long recorded = 0;
    {
        ReplayFile header;
        header.build = BuildId::id();
        header.seed = kSeed;
        header.scene = RunState::kHomeScene;
        header.bot = true;
        freshProcess();
        ReplayRecorder rec(file, header);
        load(RunState::kHomeScene);
        frames(kSeconds * 60);
        rec.finish();
        recorded = rec.frames();
    }
    const int kills = EnemyMaveManger::instance ? EnemyMaveManger::instance->zongKillEnemyNum : -1;
    // Again, the bot hands off: only the recorded input plays.
    PilotBot::handsOff = true;
    ReplayFile back = ReplayFile::read(file);
    // A hash every second, the last one on the end line.
    ASSERT_EQ(back.hashes.size(), static_cast<std::size_t>(kSeconds - 1));
    ASSERT_EQ(back.endFrame, kSeconds * 60);
    ASSERT_FALSE(back.endHash.empty());
    {
        freshProcess();
        ReplayPlayer player(file, std::move(back));
        load(RunState::kHomeScene);
        frames(static_cast<int>(player.framesToRun()));
        player.finish();
        EXPECT_EQ(player.outcome(), ReplayPlayer::Outcome::Same) << player.message();
    }
    PilotBot::handsOff = false;
    PilotBot::flyEveryRun = false;
    sd::Settings::install(saved);
    sd::Log::setConsoleEnabled(true);
    EXPECT_EQ(recorded, kSeconds * 60);
    // It was a real session: the tutorial done and a run fought.
    EXPECT_TRUE(GameData::Instance().isEndHelp);
    EXPECT_NE(kills, 0);
}
