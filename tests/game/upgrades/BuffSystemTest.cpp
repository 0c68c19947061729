// The buff catalogue: what it holds, how it draws and how it installs.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/BuffTable.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/upgrades/BuffSystem.h"
#include "game/upgrades/GunMod_AutoBullt.h"
#include "game/upgrades/Gun_Big.h"
#include "game/upgrades/IronBody.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs a real BuffSystem inside a test scene and checks its catalogue, random draws, installing,
// removal and icon lookup. SetUp declares the buff kinds before it builds the scene, so the table
// is in place when the component is added. Every test gets a fresh fixture and reaches the
// component through the system pointer, while ProbeBuff reaches it through the static instance.
// What is drawn or installed comes from two separate sets of objects, buffDic and buffsList, and
// the removal test depends on that separation.
class BuffSystemTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::declareBuffKinds();  // the catalogue's table, as the game reads it
        makeScene([this](sd::Scene& s) {
            system = &s.createEntity("BuffSystem").addComponent<BuffSystem>();
        });
    }
    BuffSystem* system = nullptr;
};

// A buff that notes whether it was already listed as installed when its action ran.
class ProbeBuff : public Buff {
public:
    // Gear is the kind OnEnter asks about. The probe is the first buff its test installs, so only
    // its own listing can make that query answer true.
    BuffType type() const override { return BuffType::Gear; }
    std::string_view title() const override { return "probe"; }
    std::string_view content() const override { return ""; }
    int icon_idx() const override { return 0; }
    void OnEnter() override {
        listedAtEnter = BuffSystem::instance->verifyPlayerExist(BuffType::Gear);
    }
    // Starts false, so the test also fails if addBuff never runs the action.
    bool listedAtEnter = false;
};

TEST_F(BuffSystemTest, TheCatalogueHoldsEachKindOnceAndTheDrawListInItsOrder) {
    ASSERT_EQ(BuffSystem::instance, system);
    ASSERT_EQ(system->buffDic.size(), 20u);
    for (const auto& [type, buff] : system->buffDic) {
        EXPECT_EQ(buff->type(), type);
        EXPECT_GE(buff->icon_idx(), 0);
        EXPECT_LE(buff->icon_idx(), 16);
        EXPECT_FALSE(buff->title().empty());
        EXPECT_FALSE(buff->content().empty());
    }
    // Positions matter to the other tests: index 6 must stay DeathBlow for the removal test, and
    // the last entry is the one that draws leave out.
    const BuffType order[] = {
        BuffType::BloodReturn,   BuffType::AddSpeed,       BuffType::Gun_sandan,
        BuffType::Gun_chongfeng, BuffType::Gun_WeiDan,     BuffType::Shield,
        BuffType::DeathBlow,     BuffType::SuckBlood,      BuffType::BloodReturn3,
        BuffType::Bank,          BuffType::LifeForLife,    BuffType::Small,
        BuffType::Big,           BuffType::AddHit,         BuffType::BloodReturn5,
        BuffType::Gun_Rifle,     BuffType::Gear,           BuffType::NuclearExplosionBOOM,
        BuffType::Gun_bobo,      BuffType::Gun_Weapon_big,
    };
    // Must stop the test on a mismatch, because the loop below indexes buffsList up to the length
    // of order.
    ASSERT_EQ(system->buffsList.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(system->buffsList[i]->type(), order[i]) << i;
        // The draw list has instances of its own.
        EXPECT_NE(system->buffsList[i].get(), system->buffDic.at(order[i]).get());
    }
    // Titles are shown as they are, trailing spaces included.
    EXPECT_EQ(system->buffDic.at(BuffType::BloodReturn)->title(), "补充剂 EXE ");
    EXPECT_EQ(system->buffDic.at(BuffType::BloodReturn3)->title(), "小型补充剂 EXE ");
    EXPECT_EQ(system->buffDic.at(BuffType::BloodReturn5)->title(), "中型补充剂 EXE ");
    // The three classes outside the catalogue report the kind Bank.
    EXPECT_EQ(IronBody().type(), BuffType::Bank);
    EXPECT_EQ(Gun_Big().type(), BuffType::Bank);
    EXPECT_EQ(GunMod_AutoBullt().type(), BuffType::Bank);
}

TEST_F(BuffSystemTest, DrawsAreUniformOverAllButTheLastEntry) {
    std::map<BuffType, int> seen;
    // Nineteen of the twenty entries can be drawn, so each is expected about 200 times in these
    // 3800 draws.
    const int draws = 19 * 200;
    for (int i = 0; i < draws; ++i) {
        Buff* b = system->getCard();
        ASSERT_NE(b, nullptr);
        ++seen[b->type()];
    }
    EXPECT_EQ(seen.count(BuffType::Gun_Weapon_big), 0u);
    // With the last kind absent, nineteen different kinds means that every other entry came up at
    // least once.
    EXPECT_EQ(seen.size(), 19u);
    for (const auto& [type, n] : seen) {
        // The spread around 200 is about 14 for a uniform draw, so 120 and 290 lie more than five
        // spreads away and chance alone hardly ever crosses them.
        EXPECT_GT(n, 120) << static_cast<int>(type);
        EXPECT_LT(n, 290) << static_cast<int>(type);
    }
    system->buffsList.clear();
    // An emptied list must give null, not an index drawn from an empty range.
    EXPECT_EQ(system->getCard(), nullptr);
}

TEST_F(BuffSystemTest, InstallingListsTheBuffBeforeItsActionRuns) {
    ProbeBuff probe;
    system->addBuff(&probe);
    EXPECT_TRUE(probe.listedAtEnter);
    system->addBuff(nullptr);
    // The one entry is the probe: installing null adds nothing and does not fail.
    EXPECT_EQ(system->havaBuffs.size(), 1u);
}

TEST_F(BuffSystemTest, VerifyAndReduceWorkOnInstalledKinds) {
    EXPECT_FALSE(system->verifyPlayerExist(BuffType::DeathBlow));
    system->addBuff(system->buffsList[6].get());  // DeathBlow, as a card installs it
    // Installing by kind uses the catalogue's instance, whereas the line above installed the draw
    // list's own DeathBlow.
    system->addBuff(BuffType::Gun_sandan);
    system->addBuff(BuffType::Gun_sandan);  // repeats are kept
    EXPECT_TRUE(system->verifyPlayerExist(BuffType::DeathBlow));
    EXPECT_EQ(system->havaBuffs.size(), 3u);
    // reduceBuff takes out the catalogue's instance only, one at a time.
    system->reduceBuff(BuffType::DeathBlow);
    // Still present, because the installed DeathBlow is the draw list's object and reduceBuff
    // looks for the catalogue's.
    EXPECT_TRUE(system->verifyPlayerExist(BuffType::DeathBlow));
    system->reduceBuff(BuffType::Gun_sandan);
    // Three entries become two: DeathBlow was left alone and one of the two Gun_sandan entries
    // went.
    EXPECT_EQ(system->havaBuffs.size(), 2u);
    EXPECT_TRUE(system->verifyPlayerExist(BuffType::Gun_sandan));
}

TEST_F(BuffSystemTest, IconsAreLookedUpSafely) {
    // Resizing leaves three empty slots, so the lookups below cover an index under the range, one
    // inside it without a sprite, and one past the end.
    system->iconSprites.resize(3);
    EXPECT_EQ(system->icon(-1), nullptr);
    EXPECT_EQ(system->icon(1), nullptr);  // an empty sprite
    EXPECT_EQ(system->icon(17), nullptr);
}

}  // namespace
