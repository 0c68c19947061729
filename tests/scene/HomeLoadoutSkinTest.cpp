// The pre-run loadout and the ship-skin carousel in the real home scene: what the two cards
// offer, what the picked card does to the next run, turning the carousel by swipes, drags and
// keys, and the button's states through buying, using and unlocking by video. Screenshots
// (home_loadout*.png, home_skins*.png) go to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/InputInjector.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/home/NewMainMenuView.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/meta/InitBoxArmPanel.h"
#include "game/meta/RotationImage2D.h"
#include "game/meta/RotationImageItem.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HomeTestKit.h"

namespace {

using sd::Entity;

// Plays the loadout and the skin carousel in the loaded home scene: each test writes a profile
// file, opens the view through the real buttons, then injects touches or keys. Results are read
// from three places: the scene components, the shared profile objects, and the save files after
// those objects are dropped. The profile has to be written before the scene is loaded. The items
// carried into a run sit in the shared AwakeBoxItemManger, which outlives a scene load, so a test
// can fill it before loading the game scene.
class HomeLoadoutSkinTest : public sd::test::HomeSceneFixture {
protected:
    // The video test installs its own provider, so it is taken out here before the base cleanup
    // and cannot answer in the next test.
    void TearDown() override {
        sd::RewardedVideo::install(nullptr);
        GameSceneFixture::TearDown();
    }
    void writeProfile2(std::vector<int> owned, int coins = 0, int signal = 0) {
        writeWallet({.coins = coins, .signalCoins = signal, .owned = std::move(owned)});
    }
    // Looked up afresh at each call, because loading a scene replaces the component. The result is
    // dereferenced at once, so the home scene must be the active one.
    InitBoxArmPanel& loadout() { return *sd::SceneManager::active()->findComponent<InitBoxArmPanel>(true); }
    RotationImage2D& carousel() { return *sd::SceneManager::active()->findComponent<RotationImage2D>(true); }
    std::string buttonText() { return carousel().useButtonText ? carousel().useButtonText->text() : ""; }
    /// The card in the middle slot.
    int middleCard() {
        // A card keeps its index in itemList while PosId tells which slot it stands in, so the
        // card with PosId 0 is the one in the middle. The result is -1 if no card has that slot;
        // drag needs a real card there.
        auto& items = carousel().itemList;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->PosId == 0) return static_cast<int>(i);
        return -1;
    }
    /// A finger drags across the middle card by dx screen pixels (and back by `back`).
    void drag(float dx, float back = 0) {
        // The centre is read once before the finger goes down, so every later point is measured
        // from the same start.
        const sd::Vec2 at = centreOf(carousel().itemList[static_cast<std::size_t>(middleCard())]->entity());
        sd::InputInjector::touchDown(2, at);
        frames(1);
        sd::InputInjector::touchMove(2, {at.x + dx * 0.5f, at.y});
        frames(1);
        sd::InputInjector::touchMove(2, {at.x + dx, at.y});
        frames(1);
        // With back at 0 this repeats the last point. drag(80, 80) goes to +40, then +80, then
        // returns to the start, so the finger has moved but the net distance is 0.
        sd::InputInjector::touchMove(2, {at.x + dx - back, at.y});
        frames(1);
        sd::InputInjector::touchUp(2, {at.x + dx - back, at.y});
        frames(1);
        // Lets the turn settle before a test reads the page or starts the next drag from the
        // middle card.
        seconds(0.6f);
    }
    void openLoadout() {
        load("新主界面");
        frames(2);
        tap(home().startButton->entity());
        seconds(0.5f);  // the bar sweeps across, then the loadout shows
    }
    void openCarousel() {
        load("新主界面");
        frames(2);
        tap(home().jiKuButton->entity());  // the hangar opens on the carousel
        seconds(2.4f);                      // behind the shutters
    }
};

// ---------------------------------------------------------------- loadout

TEST_F(HomeLoadoutSkinTest, TheCardsOfferTwoDifferentItemsOnlyFromThreeOwnedOn) {
    struct Case {
        std::vector<int> owned;
        bool twoDifferent;
    } cases[] = {{{3}, false}, {{3, 1}, false}, {{3, 1, 4}, true}, {{3, 1, 2, 4}, true}};
    // Each case writes its own profile and loads the scene again, so the cards are drawn anew from
    // that owned list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned.size());
        writeProfile2(c.owned);
        openLoadout();
        InitBoxArmPanel& arm = loadout();
        ASSERT_TRUE(arm.entity().activeInHierarchy());
        ASSERT_TRUE(arm.card1BoxItem && arm.card2BoxItem);
        EXPECT_TRUE(arm.suoLian1->activeSelf());
        // Which items come up is left open, so from three owned on the test only asks that the two
        // differ and that both are owned.
        if (c.twoDifferent) {
            EXPECT_NE(arm.card1BoxItem->id(), arm.card2BoxItem->id());
            for (auto* item : {arm.card1BoxItem.get(), arm.card2BoxItem.get()})
                EXPECT_NE(std::find(c.owned.begin(), c.owned.end(), item->id()), c.owned.end());
        } else {
            // Owning 3 and 1 is still too few: item 1 is not offered and both cards fall back to
            // item 3.
            EXPECT_EQ(arm.card1BoxItem->id(), 3);
            EXPECT_EQ(arm.card2BoxItem->id(), 3);
            EXPECT_EQ(arm.card1_title->text(), "武器：普通武器");
            EXPECT_EQ(arm.card2_title->text(), "武器：普通武器");
        }
        if (c.owned.size() == 4) shoot("home_loadout");
    }
}

TEST_F(HomeLoadoutSkinTest, PickingCardTwoCarriesOnlyItsItemIntoTheRun) {
    writeProfile2({3, 1, 4});
    openLoadout();
    InitBoxArmPanel& arm = loadout();
    // The id is noted before the tap because the draw decides what card 2 holds.
    const int id = arm.card2BoxItem->id();
    tap(arm.card2->entity());
    // Far enough in for the cards to have reached their sizes and the item to be carried, but
    // before the run's scene replaces the loadout.
    seconds(0.35f);
    shoot("home_loadout_picked");
    auto& carried = AwakeBoxItemManger::Instance().boxItems;
    // Exactly one entry shows that the item of card 1 was left behind.
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0]->id(), id);
    EXPECT_FALSE(arm.suoLian1->activeSelf());
    EXPECT_NEAR(arm.card2->entity().localScale().x, 1.8f, 1e-3f);
    EXPECT_NEAR(arm.card1->entity().localScale().x, 0.2f, 1e-3f);
    seconds(1.2f);  // the animation ends: the run starts
    EXPECT_EQ(sd::SceneManager::activeName(), "SampleScene");
}

TEST_F(HomeLoadoutSkinTest, TheShieldAndTheTwoWayWarheadChangeTheShipWhenTheRunBegins) {
    struct Case {
        int id;
    } cases[] = {{4}, {1}, {2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Filling the list by hand takes the place of picking a card. It must happen before the
        // load, since the ship takes its items when the run begins.
        AwakeBoxItemManger::Instance().boxItems = {makeBoxItem(c.id)};
        writeProfile2({3});
        load("SampleScene");
        frames(2);
        PlayerManger& ship = *PlayerManger::instance;
        if (c.id == 4) {
            EXPECT_TRUE(ship.isExistShield);
        }
        if (c.id == 1) {
            EXPECT_EQ(ship.playerBulletType, BulletType::player_weidan);
        }
        if (c.id == 2) {
            // Item 2 is measured as a difference: one run with nothing carried gives the plain
            // maximum, a second run with the item must give 3 more.
            AwakeBoxItemManger::Instance().boxItems.clear();
            load("SampleScene");
            frames(2);
            // Copied as a number, because the next load brings a new ship.
            const float plain = PlayerManger::instance->maxHP;
            AwakeBoxItemManger::Instance().boxItems = {makeBoxItem(2)};
            load("SampleScene");
            frames(2);
            EXPECT_EQ(PlayerManger::instance->maxHP, plain + 3);
        }
    }
    // The list is shared and survives scene loads, so item 2 would otherwise still be carried
    // after this test.
    AwakeBoxItemManger::Instance().boxItems.clear();
}

// ---------------------------------------------------------------- carousel

TEST_F(HomeLoadoutSkinTest, TheCarouselStartsOnPageTwoWithTheVideoOffer) {
    writeProfile2({3});
    openCarousel();
    RotationImage2D& view = carousel();
    // Page numbers and card indices are not the same: page 2 shows card 0, and page 1 shows card
    // 1.
    EXPECT_EQ(view.idx, 2);
    EXPECT_EQ(middleCard(), 0);
    EXPECT_EQ(buttonText(), "看广告");
    EXPECT_TRUE(view.AdPanel->activeSelf());
    // Three slots: the middle one biggest and drawn last.
    ASSERT_EQ(view.posDatas.size(), 3u);
    const float half = (view.itemSize.x + view.offset) / 2;  // (w + o) / 2 either side
    EXPECT_FLOAT_EQ(view.posDatas[0].x, 0);
    EXPECT_NEAR(view.posDatas[1].x, half, 1e-3f);
    EXPECT_NEAR(view.posDatas[2].x, -half, 1e-3f);
    EXPECT_EQ(view.posDatas[0].order, 2);
    shoot("home_skins");
}

TEST_F(HomeLoadoutSkinTest, FiveRightSwipesShowPageOneAndAStillDragTurnsLeft) {
    writeProfile2({3});
    openCarousel();
    RotationImage2D& view = carousel();
    // A right swipe adds one page and wraps after the third, so from page 2 the five swipes give
    // 3, 1, 2, 3, 1.
    const int pages[] = {3, 1, 2, 3, 1};
    for (int expected : pages) {
        drag(120);
        EXPECT_EQ(view.idx, expected);
    }
    EXPECT_EQ(middleCard(), 1) << "page 1 shows the standard ship";
    EXPECT_EQ(buttonText(), "已使用");
    // A drag that ends where it began counts as a left swipe: page 1 -> 3.
    drag(80, 80);
    // A left turn takes one page off and wraps below the first, so page 1 becomes 3.
    EXPECT_EQ(view.idx, 3);
    EXPECT_EQ(buttonText(), "购买");
    EXPECT_TRUE(view.buyPanel->activeSelf());
    // Keys turn it too.
    sd::InputInjector::tapKey(sd::Key::Left);
    frames(2);
    EXPECT_EQ(view.idx, 2);
}

TEST_F(HomeLoadoutSkinTest, BuyingTheSecondSkinPaysOnceSavedWithTheSkinThenUsesIt) {
    // The skin costs 2000 coins and 10 signal coins together. The first case is one coin short,
    // the second one signal coin short, the third has the exact price.
    struct Case {
        int coins, signal;
        bool bought;
    } cases[] = {{1999, 50, false}, {2000, 9, false}, {2000, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        writeProfile2({3}, c.coins, c.signal);
        openCarousel();
        RotationImage2D& view = carousel();
        // Does the same as one right swipe from the opening page 2.
        view.Change(1);  // page 3
        seconds(0.6f);
        tap(view.useButton->entity());
        if (!c.bought) {
            EXPECT_EQ(popText(), "金币不足");
            // A refused purchase takes nothing, even when one of the two currencies would have
            // been enough.
            EXPECT_EQ(PlayerData::Instance().coin, c.coins);
            EXPECT_FALSE(GameData::Instance().skin2);
            continue;
        }
        EXPECT_EQ(popText(), "购买成功");
        EXPECT_EQ(buttonText(), "使用");
        EXPECT_EQ(PlayerData::Instance().coin, 0);
        EXPECT_EQ(PlayerData::Instance().signalCoin, 0);
        EXPECT_EQ(GameData::Instance().useSkin, PlayerSkin::nomal) << "bought, not yet in use";
        // Saved together: a restart neither refunds the coins nor loses the skin.
        PlayerData::resetShared();
        // Both shared objects are dropped and loaded again, so the checks below see what the
        // purchase wrote and not what the tap left in memory.
        GameData::resetShared();
        SaveSystem::Instance().forgetReads();
        SaveSystem::Instance().Load_Player_Data();
        SaveSystem::Instance().Load_Game_Data();
        EXPECT_EQ(PlayerData::Instance().coin, 0);
        EXPECT_EQ(PlayerData::Instance().signalCoin, 0);
        EXPECT_TRUE(GameData::Instance().skin2);

        // The same button now has its second meaning: the first tap bought the skin, this one puts
        // it in use.
        tap(view.useButton->entity());
        EXPECT_EQ(GameData::Instance().useSkin, PlayerSkin::skin2);
        EXPECT_EQ(buttonText(), "已使用");
        shoot("home_skins_bought");
    }
}

TEST_F(HomeLoadoutSkinTest, WatchingTheVideoOnPageTwoUnlocksTheFirstSkin) {
    auto provider = std::make_unique<sd::SimulatedRewardedVideo>();
    provider->options().loadSeconds = 0.1;
    provider->options().playSeconds = 1.0;
    // Ownership moves to RewardedVideo on the next line, so the plain pointer is taken first. It
    // is good only while this provider stays installed.
    auto* ads = provider.get();
    sd::RewardedVideo::install(std::move(provider));
    writeProfile2({3});
    openCarousel();
    tap(carousel().useButton->entity());  // "看广告"
    // After 0.5 s the 0.1 s load is over and the 1.0 s video is still running.
    seconds(0.5f);
    EXPECT_TRUE(ads->playing());
    seconds(1.5f);
    // 2.0 s have passed since the tap, more than the 1.1 s of load and play, so this close comes
    // after the full video and the reward is due.
    ads->close();
    frames(3);
    EXPECT_TRUE(GameData::Instance().skin1);
    // Unlike the bought skin, one unlocked by video is in use at once, without a second tap.
    EXPECT_EQ(GameData::Instance().useSkin, PlayerSkin::skin1);
    EXPECT_EQ(popText(), "成功解锁！");
    EXPECT_EQ(buttonText(), "已使用");
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_TRUE(GameData::Instance().skin1);
}

}  // namespace
