// The same seed and the same scripted input play the same run: two five-minute runs of the
// scripted pilot in one process, with a hash of the run's state taken at every second. A
// difference names the first second that differs (a draw from the wrong stream, a static that
// leaks from one run into the next, an order that depends on addresses).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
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

namespace {

constexpr std::uint64_t kSeed = 7031;
constexpr int kSeconds = 5 * 60;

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
};

TEST_F(ReplayTest, TheSameSeedAndInputPlayTheSameFiveMinutesTwice) {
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
