// A soak run: the scripted pilot plays the real game scene headless for a long stretch of
// simulated time (SD_SOAK_MINUTES, 12 by default; tools/soak.sh plays an hour). Every minute
// the process's resident memory, the scene's entities and the pools are sampled and printed
// as a curve. After the first ten minutes (warm-up: pools grow while sectors get busier) the
// resident memory grows by less than 5% and no pool grows without bound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/PoolManger.h"
#include "game/flow/PoolType.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/ScriptedPilot.h"

namespace {

/// Resident memory of this process in MiB (/proc/self/statm).
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    int minute = 0;
    double rss = 0;
    int entities = 0;
    int pooled = 0;      // objects in every pool
    int largestPool = 0;
    int sector = 0;
    int kills = 0;
};

class SoakTest : public sd::test::GameSceneFixture {};

TEST_F(SoakTest, AnHourOfSectorsKeepsMemoryAndPoolsBounded) {
    const char* env = std::getenv("SD_SOAK_MINUTES");
    const int minutes = std::max(11, env ? std::atoi(env) : 12);
    writeProfile(true);
    sd::Scene& scene = load("SampleScene");
    frames(1);
    sd::test::ScriptedPilot pilot(scene);
    sd::Log::setConsoleEnabled(false);
    EnemyMaveManger& waves = *EnemyMaveManger::instance;

    auto sample = [&](int minute) {
        Sample s;
        s.minute = minute;
        s.rss = residentMiB();
        s.entities = scene.entityCount();
        for (int t = 0; t < 24; ++t) {
            const auto* tpl = PoolManger::templateOf(static_cast<PoolType>(t));
            if (Pool* p = tpl ? PoolManger::find(tpl) : nullptr) {
                s.pooled += p->GetCount();
                s.largestPool = std::max(s.largestPool, p->GetCount());
            }
        }
        s.sector = waves.nowMaveLV;
        s.kills = waves.zongKillEnemyNum;
        return s;
    };
    std::vector<Sample> curve{sample(0)};
    const int framesPerMinute = 60 * 60;
    for (int m = 1; m <= minutes; ++m) {
        for (int f = 0; f < framesPerMinute; ++f) {
            pilot.step();
            frames(1);
        }
        curve.push_back(sample(m));
    }
    sd::Log::setConsoleEnabled(true);

    std::cout << "soak: memory curve (simulated minute, resident MiB, entities, pooled objects, "
                 "largest pool, sector, kills)\n";
    for (const Sample& s : curve) {
        char line[160];
        std::snprintf(line, sizeof line, "soak: %3d  %7.1f MiB  %6d  %5d  %4d  %4d  %6d\n", s.minute, s.rss,
                      s.entities, s.pooled, s.largestPool, s.sector, s.kills);
        std::cout << line;
    }
    const Sample& warm = curve[10];
    double peak = 0;
    for (std::size_t i = 10; i < curve.size(); ++i) peak = std::max(peak, curve[i].rss);
    const double growth = (peak - warm.rss) / warm.rss * 100.0;
    std::cout << "soak: resident memory growth after minute 10: " << growth << "%\n";
    RecordProperty("rss_growth_percent", std::to_string(growth));

    EXPECT_LT(growth, 5.0);
    EXPECT_GT(curve.back().kills, curve[10].kills) << "the pilot kept fighting";
    for (std::size_t i = 10; i < curve.size(); ++i) {
        // Pools level off once the sectors are busy: a little slack for a busier sector.
        EXPECT_LE(curve[i].pooled, warm.pooled + warm.pooled / 5 + 10) << "minute " << curve[i].minute;
        EXPECT_LE(curve[i].largestPool, 60) << "minute " << curve[i].minute;
        EXPECT_LE(curve[i].entities, warm.entities + warm.entities / 5 + 20) << "minute " << curve[i].minute;
    }
}

}  // namespace
