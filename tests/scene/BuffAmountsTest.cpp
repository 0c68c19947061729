// The buffs' amounts are the designer's: each class reads the ones it names from its row of
// buffs.json, a row that lacks one or gives a word fails at load naming the file and the key, a
// key no class reads is reported, and a changed amount is what the buff then does in a run.
#include <gtest/gtest.h>

#include <string>

#include "content/BuffTable.h"
#include "engine/platform/JsonReader.h"
#include "game/enemies/FSMabstract.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"
#include "game/upgrades/BuffSystem.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

std::string row(const char* cls, const std::string& amounts, int type = 30) {
    return R"({"kind": ")" + std::string(cls) + R"(", "type": )" + std::to_string(type) + R"(, "class": ")" + cls +
           R"(", "title": "t", "content": "c", "icon_idx": 1, "icon": "buffs/01_small_heal.svg", "drawn": true)" +
           (amounts.empty() ? "" : R"(, "amounts": )" + amounts) + "}";
}

sd::JsonReader table(const std::string& r) {
    return sd::JsonReader::parseText(R"({"buffs": [)" + r + "]}", "buffs.json");
}

TEST(BuffAmountsTable, ARowMissingOrMistypingAnAmountFailsNamingTheKey) {
    const struct {
        const char* cls;
        std::string amounts;
        const char* message;
    } cases[] = {
        {"AddSpeed", "", "buffs.json: buffs[0].amounts: missing"},
        {"AddSpeed", R"({"speed": 9})", "buffs.json: buffs[0].amounts.top_speed: missing"},
        {"AddSpeed", R"({"top_speed": "fast"})", "buffs.json: buffs[0].amounts.top_speed: expected a number"},
        {"LifeForLife", R"({"hp_cost": 1})", "buffs.json: buffs[0].amounts.max_hp: missing"},
        {"Bank", R"([0.1])", "buffs.json: buffs[0].amounts: expected an object"},
        {"BloodReturn3", R"({"hp": null})", "buffs.json: buffs[0].amounts.hp: expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        try {
            content::readBuffTable(table(row(c.cls, c.amounts)));
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BuffAmountsTable, KeysNoClassReadsAreReportedAndTheRestIsKept) {
    const sd::JsonReader root = table(row("LifeForLife", R"({"hp_cost": 2, "max_hp": 4.5, "maxhp": 9})") + "," +
                                      row("Shield", R"({"hp": 1})", 31));
    const std::vector<BuffRow> rows = content::readBuffTable(root);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].amounts.at("hp_cost"), 2.0f);
    EXPECT_EQ(rows[0].amounts.at("max_hp"), 4.5f);
    EXPECT_EQ(rows[0].amounts.size(), 2u);
    EXPECT_TRUE(rows[1].amounts.empty());  // the shield reads no amount
    EXPECT_EQ(root.unknownKeys(), (std::vector<std::string>{"buffs[0].amounts.maxhp", "buffs[1].amounts"}));
}

// The game's own table, with a designer's changes, in a real run.
class BuffAmountsRunTest : public enemytest::EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        for (const auto& r : BuffKinds::table()) saved_.push_back(*r);
    }
    void TearDown() override {
        BuffKinds::setTable(saved_);
        EnemySceneTest::TearDown();
    }
    void change(BuffType type, const char* key, float value) {
        for (BuffRow& r : changed_)
            if (r.type == type) r.amounts.at(key) = value;  // at: the game's row has the key
    }
    std::vector<BuffRow> saved_;
    std::vector<BuffRow> changed_;
};

TEST_F(BuffAmountsRunTest, AChangedAmountIsWhatTheBuffDoes) {
    changed_ = saved_;
    change(BuffType::AddSpeed, "top_speed", 12.0f);
    change(BuffType::BloodReturn3, "hp", 2.0f);
    change(BuffType::BloodReturn5, "hp", 4.0f);
    change(BuffType::LifeForLife, "hp_cost", 2.0f);
    change(BuffType::LifeForLife, "max_hp", 5.0f);
    change(BuffType::Bank, "drop_bonus", 0.25f);
    BuffKinds::setTable(changed_);
    startRun();

    PlayerManger& ship = *PlayerManger::instance;
    BuffSystem& buffs = *BuffSystem::instance;
    ASSERT_EQ(ship.HP, 10);
    ASSERT_EQ(ship.maxHP, 10);

    buffs.addBuff(BuffType::AddSpeed);
    EXPECT_EQ(ship.initMaxSpped, 12.0f);
    buffs.addBuff(BuffType::LifeForLife);
    EXPECT_EQ(ship.HP, 8);
    EXPECT_EQ(ship.maxHP, 15);
    buffs.addBuff(BuffType::BloodReturn3);
    EXPECT_EQ(ship.HP, 10);
    buffs.addBuff(BuffType::BloodReturn5);
    EXPECT_EQ(ship.HP, 14);
    buffs.addBuff(BuffType::Bank);
    EXPECT_FLOAT_EQ(FSMabstract::addBuffCoinPro, 0.25f);
}

}  // namespace
