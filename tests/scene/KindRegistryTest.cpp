// One place to register a kind: a kind declared in this test only (its data entry and its
// behaviour, nothing else) gets its pool, spawns from a wave that names it and goes with a wave
// clear; a kind that lacks something fails at load, naming what it lacks.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/game/WaveTable.h"
#include "content/templates/Templates.h"
#include "engine/platform/JsonReader.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "game/enemies/EnemyKinds.h"
#include "game/enemies/FSM.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolKinds.h"
#include "game/flow/PoolManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using sd::Entity;

// The test kind's own behaviour: the standard gunner's machine, and a mark of its own.
class TestDroneMark : public sd::Behaviour {};

constexpr PoolType kDrone = static_cast<PoolType>(40);  // goes with a wave clear
constexpr PoolType kHulk = static_cast<PoolType>(41);   // stays through one
constexpr PoolType kGhost = static_cast<PoolType>(42);  // declared without a template

// An entry as a designer would add it to enemies.json.
std::string entryText(const char* behaviour, int type, bool cleared) {
    return std::string(R"({"name": "试验机", "sprite": "enemies/emeny.svg", "width": 1.8, "HP": 2,
        "rangeOffset": 8.0, "coinProbability": 0.0, "levelType": 0, "scale": 0.7,
        "moveSpeed": 2.0, "turnSpeed": 200, "keepDistance": 2.0, "box": [1.4, 1.4],
        "behaviour": ")") +
           behaviour + R"(", "pool": {"type": )" + std::to_string(type) +
           R"(, "group": "emeny", "size": 2, "clearedWithWave": )" + (cleared ? "true" : "false") + "}}";
}

class KindRegistryTest : public enemytest::EnemySceneTest {
protected:
    void TearDown() override {
        PoolKinds::remove(kDrone);
        PoolKinds::remove(kHulk);
        EnemyKinds::remove("TestDrone");
        EnemySceneTest::TearDown();
    }
    // What content does for an entry of enemies.json: the kind is declared, its template made.
    static void addEntry(const std::string& key, const std::string& text) {
        const sd::JsonReader entry = sd::JsonReader::parseText(text, "test_enemies.json");
        content::declarePoolKind(key, entry["pool"]);
        content::registerEnemyKindTemplate(*PoolKinds::find(key), entry);
    }
    static void registerBehaviour() {
        EnemyKinds::add("TestDrone", [](Entity& body, EmenyAttribute& a) {
            (*EnemyKinds::find("FSM"))(body, a);
            body.addComponent<TestDroneMark>();
        });
    }
};

TEST_F(KindRegistryTest, AKindDeclaredByItsEntryGetsAPoolSpawnsFromAWaveAndGoesWithTheClear) {
    registerBehaviour();
    addEntry("TestDrone", entryText("TestDrone", 40, true));
    addEntry("TestHulk", entryText("TestDrone", 41, false));
    startRun();

    // Its pool, of the size its entry gives.
    for (PoolType t : {kDrone, kHulk}) {
        const Pool* pool = PoolManger::find(PoolManger::templateOf(t));
        ASSERT_NE(pool, nullptr) << poolTypeName(t);
        EXPECT_EQ(pool->RunTimeSize(), 2) << poolTypeName(t);
    }
    // The wave table may name it; a wave of it spawns it, built with its behaviour.
    EXPECT_EQ(content::poolTypeByName("TestDrone"), kDrone);
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    waves.maveinfo.maveEnemyinfos = {{kDrone, 1.0f}};
    waves.maveinfo.maxEnemyNum = 2;
    waves.nowEnemyNum = 0;
    waves.initMave();
    frames(1);
    const auto drones = activeOf(kDrone);
    ASSERT_EQ(drones.size(), 2u);
    for (Entity* d : drones) {
        EXPECT_NE(d->getComponent<TestDroneMark>(), nullptr);
        EXPECT_NE(d->getComponent<FSM>(), nullptr);
    }
    // The clear sends back what its entry says goes with the wave, and only that.
    PoolManger::Release(kHulk, {30, 30, 0});
    frames(1);
    waves.clearAllMave();
    EXPECT_TRUE(activeOf(kDrone).empty());
    EXPECT_EQ(activeOf(kHulk).size(), 1u);
}

TEST_F(KindRegistryTest, AKindThatLacksSomethingFailsAtLoadNamingIt) {
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* message;
    };
    const Case cases[] = {
        {"a behaviour nobody registered",
         [] { addEntry("TestDrone", entryText("Nobody", 40, true)); },
         "test_enemies.json: behaviour: no enemy behaviour registered under this name"},
        {"a number another kind has",
         [] { addEntry("TestDrone", entryText("FSM", 0, true)); },
         "test_enemies.json: pool: pooled kind TestDrone: number 0 is emeny's"},
        {"a name another kind has",
         [] { addEntry("emeny", entryText("FSM", 41, true)); },
         "test_enemies.json: pool: pooled kind emeny declared twice"},
        {"no template",
         [] {
             PoolKinds::add({kGhost, "TestGhost", PoolGroup::emeny, 1, true});
             content::checkPoolKindTemplates();
         },
         "pooled kind TestGhost has no template pool.TestGhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        try {
            c.load();
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        PoolKinds::remove(kDrone);
        PoolKinds::remove(kHulk);
        PoolKinds::remove(kGhost);
    }
}

}  // namespace
