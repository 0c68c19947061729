// The same seed and the same scripted input play the same run: two five-minute runs of the
// scripted pilot in one process, with a hash of the run's state taken at every second. A
// difference names the first second that differs (a draw from the wrong stream, a static that
// leaks from one run into the next, an order that depends on addresses).
#include <gtest/gtest.h>

#include <bit>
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

// FNV-1a over the values that make up a run's state.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void add(float v) { add(std::bit_cast<std::uint32_t>(v)); }
    void add(std::uint32_t v) { bytes(&v, sizeof v); }
    void add(int v) { add(static_cast<std::uint32_t>(v)); }
    void add(bool v) { add(v ? 1 : 0); }
    void add(const sd::Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const std::string& s) { bytes(s.data(), s.size()); }
};

std::uint64_t stateHash(const sd::Scene& scene) {
    Hash h;
    const RunState& run = *RunState::current();
    h.add(run.isStopGame);
    h.add(run.isDead);
    h.add(run.partCoin);
    h.add(run.partTimer);
    const PlayerManger& ship = *PlayerManger::instance;
    h.add(ship.entity().position());
    h.add(ship.entity().eulerAngles());
    h.add(ship.HP);
    h.add(ship.maxHP);
    h.add(ship.exp);
    h.add(ship.playerLV);
    h.add(ship.initMaxSpped);
    h.add(ship.aggress);
    const EnemyMaveManger& waves = *EnemyMaveManger::instance;
    h.add(waves.nowMaveLV);
    h.add(waves.killEnemyNum);
    h.add(waves.zongKillEnemyNum);
    h.add(waves.nowEnemyNum);
    h.add(waves.nowYunshiNum);
    // Everything that flies, fights or can be picked up, in the scene's own order.
    for (const char* tag : {"emeny", "bullet", "yunshi", "star", "patch", "signalPoint"})
        for (const sd::Entity* e : scene.findWithTag(tag)) {
            if (!e->activeInHierarchy()) continue;
            h.add(e->name());
            h.add(e->position());
            h.add(e->eulerAngles().z);
        }
    return h.h;
}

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
            hashes.push_back(stateHash(scene));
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
