// The level-up cards in the real game scene, chosen with scripted taps.
#include <gtest/gtest.h>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/run/GameManger.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BloodReturn3.h"
#include "game/upgrades/BuffCard.h"
#include "game/upgrades/BuffSystem.h"
#include "tests/scene/HudTestKit.h"

namespace {

class BuffCardsTest : public sd::test::HudSceneFixture {
protected:
    UIManger& ui() { return *UIManger::instance; }
    BuffSystem& buffs() { return *BuffSystem::instance; }
    bool held() { return GameManger::instance->isStopGame; }
    bool closing(sd::Entity* card) { return card->getComponent<sd::Animator>()->getBool("close"); }

    /// Experience points until the ship levels up (it opens the view), then the view's
    /// opening (cards drawn and in place).
    void levelUp() {
        gainLevel();
        seconds(0.8f);
    }
    void gainLevel() {
        PlayerManger& ship = *PlayerManger::instance;
        const int lv = ship.playerLV;
        for (int i = 0; i < 1000 && ship.playerLV == lv; ++i) ship.addExp();
        ASSERT_EQ(ship.playerLV, lv + 1);
    }
};

TEST_F(BuffCardsTest, ALevelUpHoldsTheRunChoosesOnceAndGoesOn) {
    startRun();
    ASSERT_FALSE(held());
    PlayerManger& ship = *PlayerManger::instance;
    gainLevel();
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().buffView->activeSelf());
    EXPECT_EQ(ui().buffViewText->text(), "等级提升 >>> 1");
    EXPECT_FALSE(ui().buffCard1->activeSelf());  // the cards come after the 0.25 s opening
    seconds(0.8f);
    ASSERT_TRUE(ui().buffCard1->activeSelf());
    ASSERT_TRUE(ui().buffCard2->activeSelf());
    ASSERT_NE(ui().buffCardA->buff, nullptr);
    ASSERT_NE(ui().buffCardB->buff, nullptr);
    EXPECT_NEAR(ui().buffCard1->localPosition().y, BuffCard::kRestY, 1e-3f);
    shoot("hud_cards_960x540");

    // A healing card, so the effect can be seen during the install.
    ship.HP = 4;
    Buff* heal = nullptr;
    for (auto& b : buffs().buffsList)
        if (b->type() == BuffType::BloodReturn3) heal = b.get();
    ui().buffCardA->buff = heal;

    tap(*ui().buffCard1);
    EXPECT_TRUE(ui().isClickBuffCard);
    ASSERT_EQ(buffs().havaBuffs.size(), 1u);
    EXPECT_EQ(buffs().havaBuffs[0], heal);
    EXPECT_EQ(ship.HP, 7);  // in place at the touch
    EXPECT_TRUE(closing(ui().buffCard2));
    EXPECT_FALSE(closing(ui().buffCard1));
    EXPECT_EQ(ui().buffCardA->processImageText->text(), "正在安装...");

    // The second card's tap during the install does nothing.
    tap(*ui().buffCard2);
    EXPECT_EQ(buffs().havaBuffs.size(), 1u);
    EXPECT_EQ(ship.HP, 7);

    seconds(0.7f);
    shoot("hud_cards_installing_960x540");
    seconds(0.7f);  // 1.45 s after the touch
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().buffView->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(held());
    EXPECT_FALSE(ui().buffView->activeSelf());
    EXPECT_FALSE(ui().buffCard1->activeSelf());
    EXPECT_FALSE(ui().buffCard2->activeSelf());
    EXPECT_FALSE(ui().isClickBuffCard);
    EXPECT_EQ(ui().buffCardA->processImageText->text(), "安装");
    EXPECT_EQ(buffs().havaBuffs.size(), 1u);
    seconds(0.5f);  // the robot's tip strip types it in half a second
    EXPECT_EQ(AiRobot::instance->tipText->text(), "技能安装成功");
}

TEST_F(BuffCardsTest, TwoLevelUpsInARowOfferFreshDrawsAndInstallOneEach) {
    startRun();
    levelUp();
    tap(*ui().buffCard2);
    seconds(1.7f);
    ASSERT_FALSE(held());
    ASSERT_EQ(buffs().havaBuffs.size(), 1u);

    sd::LogCapture log;
    levelUp();
    EXPECT_TRUE(held());
    // Both cards draw again (and each opens: neither remembers last offer's "close").
    EXPECT_EQ(log.count("重新抽取卡牌"), 2);
    EXPECT_FALSE(closing(ui().buffCard1));
    EXPECT_FALSE(closing(ui().buffCard2));
    EXPECT_NEAR(ui().buffCard1->localScale().x, 1.0f, 1e-3f);
    Buff* offered = ui().buffCardA->buff;
    tap(*ui().buffCard1);
    EXPECT_TRUE(closing(ui().buffCard2));
    seconds(1.7f);
    EXPECT_FALSE(held());
    ASSERT_EQ(buffs().havaBuffs.size(), 2u);
    EXPECT_EQ(buffs().havaBuffs[1], offered);
}

TEST_F(BuffCardsTest, ALevelUpDuringAnOfferIsOfferedAfterIt) {
    startRun();
    gainLevel();
    gainLevel();  // before the first offer was taken
    EXPECT_EQ(ui().pendingBuffViews(), 1);
    seconds(0.8f);
    EXPECT_EQ(ui().buffViewText->text(), "等级提升 >>> 1");
    tap(*ui().buffCard1);
    seconds(1.7f);
    // The second offer opens once the first has closed, with the run held, for its level.
    EXPECT_TRUE(held());
    seconds(0.8f);
    EXPECT_EQ(ui().buffViewText->text(), "等级提升 >>> 2");
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().buffViewOpen());
    EXPECT_TRUE(ui().buffCard1->activeSelf());
    tap(*ui().buffCard2);
    seconds(1.7f);
    EXPECT_FALSE(held());
    EXPECT_EQ(buffs().havaBuffs.size(), 2u);
}

TEST_F(BuffCardsTest, ATapAfterTheRunEndedOnlyBringsTheRobotsLine) {
    startRun();
    levelUp();
    ui().showDeadView();
    tap(*ui().buffCard1);
    EXPECT_TRUE(buffs().havaBuffs.empty());
    EXPECT_FALSE(ui().isClickBuffCard);
    ASSERT_EQ(AiRobot::instance->lastChat.size(), 1u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "游戏已经结束啦");
}

// Found in play: a ship at 0 hit points that took LifeForLife died during the install, and the
// install's end released the run behind the death panel.
TEST_F(BuffCardsTest, ADeathDuringTheInstallLeavesTheRunHeldBehindTheDeathPanel) {
    startRun();
    PlayerManger& ship = *PlayerManger::instance;
    ship.HP = 0;  // the hit that brought it to 0 left it flying
    levelUp();
    Buff* lifeForLife = nullptr;
    for (auto& b : buffs().buffsList)
        if (b->type() == BuffType::LifeForLife) lifeForLife = b.get();
    ASSERT_NE(lifeForLife, nullptr);
    ui().buffCardA->buff = lifeForLife;
    tap(*ui().buffCard1);
    EXPECT_TRUE(GameManger::instance->isDead) << "the card's hit at 0 ends the run";
    seconds(2.0f);  // the install's end has run
    EXPECT_TRUE(held()) << "a dead run is never released";
    EXPECT_TRUE(GameManger::instance->isDead);
    EXPECT_FALSE(ui().handleShown) << "no controls over the death panel";
    sd::Entity* panel = ui().entity().findPath("deadView/DeadPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());

    // Only a revival releases it.
    GameManger::instance->continceGameAD();
    EXPECT_FALSE(held());
    EXPECT_FALSE(GameManger::instance->isDead);
}

}  // namespace
