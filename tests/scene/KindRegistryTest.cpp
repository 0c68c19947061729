// One place to register a kind: a pooled kind declared in this test only (its data entry and
// its behaviour, nothing else) gets its pool, spawns from a wave that names it and goes with a
// wave clear; a buff declared in this test only (its class and its row) is in the catalogue, on
// the cards and in the icons; a kind that lacks something fails at load, naming what it lacks.
#include <gtest/gtest.h>

#include <string>

#include "content/BuffTable.h"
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
#include "game/upgrades/Buff.h"
#include "game/upgrades/BuffKinds.h"
#include "game/upgrades/BuffSystem.h"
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

// ---------------------------------------------------------------- buffs

class TestBuff : public Buff {
public:
    void OnEnter() override { ++entered; }
    static inline int entered = 0;
};

constexpr BuffType kTestBuff = static_cast<BuffType>(20);

class BuffRegistryTest : public enemytest::EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        for (const auto& r : BuffKinds::table()) saved_.push_back(*r);
    }
    void TearDown() override {
        BuffKinds::setTable(saved_);
        BuffKinds::removeClass("TestBuff");
        EnemySceneTest::TearDown();
    }
    std::vector<BuffRow> saved_;
};

TEST_F(BuffRegistryTest, ABuffIsItsClassAndOneRow) {
    BuffKinds::addClass("TestBuff", [] { return std::unique_ptr<Buff>(new TestBuff); });
    std::vector<BuffRow> rows = saved_;
    rows.push_back({kTestBuff, "TestBuff", "TestBuff", "试验 EXE", "只在测试里", 17, "buffs/05_shield.svg", true, {}});
    BuffKinds::setTable(rows);
    startRun();

    BuffSystem& system = *BuffSystem::instance;
    ASSERT_EQ(system.buffDic.count(kTestBuff), 1u);
    Buff& mine = *system.buffDic.at(kTestBuff);
    EXPECT_EQ(mine.title(), "试验 EXE");
    EXPECT_EQ(mine.content(), "只在测试里");
    EXPECT_EQ(mine.icon_idx(), 17);
    EXPECT_NE(system.icon(17), nullptr);  // its icon is drawn on its card
    ASSERT_EQ(system.buffsList.back()->type(), kTestBuff);

    // Offered on cards like the others; the row that says never is never offered.
    int mineDrawn = 0;
    for (int i = 0; i < 20 * 40; ++i) {
        Buff* b = system.getCard();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->type(), BuffType::Gun_Weapon_big);
        if (b->type() == kTestBuff) ++mineDrawn;
    }
    EXPECT_GT(mineDrawn, 0);

    const int before = TestBuff::entered;
    system.addBuff(system.buffsList.back().get());
    EXPECT_EQ(TestBuff::entered, before + 1);
    EXPECT_TRUE(system.verifyPlayerExist(kTestBuff));
}

TEST_F(BuffRegistryTest, ABrokenRowFailsAtLoadNamingIt) {
    const std::string good = R"({"kind": "A", "type": 30, "class": "Shield", "title": "t", "content": "c",
                                 "icon_idx": 5, "icon": "buffs/05_shield.svg", "drawn": true})";
    const struct {
        std::string second;
        const char* message;
    } cases[] = {
        {R"({"kind": "B", "type": 31, "class": "Nobody", "title": "t", "content": "c", "icon_idx": 1,
             "icon": "buffs/01_small_heal.svg", "drawn": true})",
         "buffs.json: buffs[1].class: no buff class registered under this name"},
        {R"({"kind": "B", "type": 30, "class": "Shield", "title": "t", "content": "c", "icon_idx": 1,
             "icon": "buffs/01_small_heal.svg", "drawn": true})",
         "buffs.json: buffs[1].type: a number another row has"},
        {R"({"kind": "B", "type": 31, "class": "Shield", "title": "t", "content": "c", "icon_idx": 5,
             "icon": "buffs/01_small_heal.svg", "drawn": true})",
         "buffs.json: buffs[1].icon: icon 5 is buffs/05_shield.svg in an earlier row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        try {
            content::readBuffTable(sd::JsonReader::parseText(R"({"buffs": [)" + good + "," + c.second + "]}", "buffs.json"));
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
