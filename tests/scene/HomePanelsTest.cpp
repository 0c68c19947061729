// The home scene's box panel and module screen, played in the real scene: opening boxes into
// items, the owned list and its file, the box counter, the module levels with their prices and
// the wallet saved with them, installing into the two slots and what a run then starts with.
// Screenshots (home_box_*.png, home_modules.png) go to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/home/NewMainMenuView.h"
#include "game/meta/BoxManger.h"
#include "game/meta/MoudleSystemView.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HomeTestKit.h"

namespace {

using sd::Entity;

// Drives the box panel, and through a derived fixture the module screen, in the loaded home scene.
// Tests write a wallet, load the scene, then act by taps and keys or by calling the managers
// directly, and compare the shared profile objects with what the files hold. The helpers that read
// files drop the objects in memory first, so they belong after the checks on those objects. The
// drawn item and the used box are saved at different moments, which is why both are checked
// separately.
class HomePanelsTest : public sd::test::HomeSceneFixture {
protected:
    void writeWallet(int boxes, int coins, std::vector<int> owned = {3}) {
        // The base class is named because this overload hides the inherited function of the same
        // name.
        HomeSceneFixture::writeWallet({.boxes = boxes, .coins = coins, .owned = std::move(owned)});
    }
    // Usable only once the home scene has been loaded.
    BoxManger& box() { return *BoxManger::instance; }
    MoudleSystemView& modules() { return *sd::SceneManager::active()->findComponent<MoudleSystemView>(true); }
    /// Waits out a pop-up so the next one shows.
    void popGone() { seconds(2.2f); }

    /// Opens a box and plays its animation through.
    void openOne() {
        // Skips the button and its tap. Two seconds carry the animation to its end, with the item
        // out but not yet accepted; that is left to the caller.
        box().openBox();
        seconds(2.0f);
    }
    /// The owned ids as the file holds them.
    std::vector<int> ownedInFile() {
        // Without dropping the object and the remembered reads, the answer could come from memory.
        // A list that cannot be read comes back empty, which matches none of the expected lists.
        PlayerData::resetShared();
        SaveSystem::Instance().forgetReads();
        return SaveSystem::Instance().Load_HaveInitItemList_Data2().value_or(std::vector<int>{});
    }
    /// Only this item can be drawn.
    void onlyDraws(std::shared_ptr<BoxItem> item) { box().allBoxItemList = {std::move(item)}; }
};

TEST_F(HomePanelsTest, WithoutABoxTheOpenButtonOnlySaysSo) {
    writeWallet(0, 0);
    load("新主界面");
    frames(2);
    tap(home().mainMenu_openBox->entity());
    ASSERT_TRUE(box().panel->activeInHierarchy());
    tap(box().openButton->entity());
    EXPECT_EQ(popText(), "箱子不足");
    EXPECT_FALSE(box().isOpening());
    // Waits as long as a real opening takes, so an item panel that came up late would be noticed.
    seconds(2.0f);
    EXPECT_FALSE(box().BoxItemPanel->activeSelf());
    // The count stays at 0 and does not go below it.
    EXPECT_EQ(GameData::Instance().boxNum, 0);
}

TEST_F(HomePanelsTest, ANewProfileDrawingTheTwoWayWarheadOwnsThreeAndOne) {
    writeWallet(3, 0);
    load("新主界面");
    frames(2);
    // Set after the load, because the pool belongs to the scene's own BoxManger. With a single
    // entry the draw has only one outcome.
    onlyDraws(std::make_shared<BoxItem_Weapon_Weidan>());
    box().showBoxPanel();
    seconds(0.5f);
    shoot("home_box_closed");
    box().openBox();
    EXPECT_FALSE(box().closeXbutton->entity().activeSelf()) << "no closing while it opens";
    EXPECT_FALSE(home().startButton->entity().activeSelf());
    // The two waits of one second add up to the full animation; the first stops halfway for the
    // screenshot.
    seconds(1.0f);
    shoot("home_box_opening");
    seconds(1.0f);
    shoot("home_box_item");
    EXPECT_EQ(box().BoxItem_title->text(), "武器：双向弹头");
    EXPECT_EQ(box().BoxItem_content->text(), "你现在可以在开始游戏时装备他了");
    EXPECT_TRUE(box().shouXiaButton->entity().activeSelf());
    // The item joins the owned list as soon as it is drawn, before anyone accepts it, and goes to
    // the end: 3, then 1.
    EXPECT_EQ(PlayerData::Instance().haveItemIdList, (std::vector<int>{3, 1}));
    EXPECT_EQ(GameData::Instance().boxNum, 3) << "the box is used up on accepting, not on drawing";

    tap(box().shouXiaButton->entity());
    EXPECT_FALSE(box().panel->activeSelf());
    EXPECT_TRUE(home().startButton->entity().activeSelf());
    EXPECT_EQ(GameData::Instance().boxNum, 2);
    // The box counter's text is read only after a wait, while the count itself has already changed
    // with the tap.
    seconds(0.8f);
    EXPECT_EQ(home().BoxInfoText->text(), "你还剩 2 个叠加态盒子");
    EXPECT_EQ(ownedInFile(), (std::vector<int>{3, 1}));
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_EQ(GameData::Instance().boxNum, 2);
}

TEST_F(HomePanelsTest, TheShieldDrawnTwiceIsOwnedOnceAndTheListIsWrittenBothTimes) {
    writeWallet(2, 0);
    load("新主界面");
    frames(2);
    onlyDraws(std::make_shared<BoxItem_Weapon_Shield>());
    // Capture starts after the scene has loaded, so only saves made by the two draws are counted.
    sd::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        box().showBoxPanel();
        openOne();
        box().acceptItem();
        frames(1);
    }
    // The second draw adds nothing to the list, yet the list is written again, so the same line
    // appears twice.
    EXPECT_EQ(log.count("保存的数据：[3,4]"), 2);
    EXPECT_EQ(ownedInFile(), (std::vector<int>{3, 4}));
    // A duplicate still costs its box: 2 becomes 0.
    EXPECT_EQ(GameData::Instance().boxNum, 0);
}

TEST_F(HomePanelsTest, ClosingWithAnItemOutKeepsItAndUsesTheBoxUp) {
    // Closing the panel with the drawn item on show must not keep the box for another draw.
    writeWallet(1, 0);
    load("新主界面");
    frames(2);
    box().showBoxPanel();
    openOne();
    // Makes sure the item is really out; closing before a draw would be a different case.
    ASSERT_TRUE(box().drawnItem());
    box().closeButton->press();
    frames(1);
    // Closing counts like accepting here, so the single box is gone.
    EXPECT_EQ(GameData::Instance().boxNum, 0);
    EXPECT_FALSE(box().panel->activeSelf());
}

TEST_F(HomePanelsTest, TheKeyboardOpensAcceptsAndCloses) {
    writeWallet(1, 0);
    load("新主界面");
    frames(2);
    sd::InputInjector::tapKey(sd::Key::B);
    frames(2);
    ASSERT_TRUE(box().panel->activeInHierarchy());
    // Enter has two jobs in the panel: this press opens the box, and the one after the animation
    // accepts the item.
    sd::InputInjector::tapKey(sd::Key::Enter);
    frames(2);
    EXPECT_TRUE(box().isOpening());
    EXPECT_EQ(sd::SceneManager::activeName(), "新主界面") << "Enter opened the box, not a run";
    // The second Enter has to wait until the item is out, since only then is there something to
    // accept.
    seconds(2.0f);
    sd::InputInjector::tapKey(sd::Key::Enter);
    frames(2);
    EXPECT_FALSE(box().panel->activeSelf());
    EXPECT_EQ(GameData::Instance().boxNum, 0);
}

TEST_F(HomePanelsTest, TheLoadoutDrawsTwoDifferentOwnedItemsOnlyFromThreeOn) {
    writeWallet(0, 0);
    load("新主界面");
    frames(2);
    BoxManger& b = box();
    // The owned list is replaced in the manager itself, so no box has to be opened. The same is
    // done below with a third item.
    b.haveBoxItemList = {makeBoxItem(3), makeBoxItem(1)};
    // Repeated because a draw can vary. With two owned items the result is a single card each
    // time, item 3, never item 1.
    for (int i = 0; i < 20; ++i) {
        auto two = b.getCard2();
        ASSERT_EQ(two.size(), 1u);
        EXPECT_EQ(two[0]->id(), 3);
    }
    b.haveBoxItemList = {makeBoxItem(3), makeBoxItem(1), makeBoxItem(4)};
    // If the two cards were picked independently from three items, each draw would match with a
    // chance of 1 in 3, and 50 draws without a match would be next to impossible.
    for (int i = 0; i < 50; ++i) {
        auto two = b.getCard2();
        // Asserted before the two entries are compared, so a short result stops the test instead
        // of being indexed past its end.
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0]->id(), two[1]->id());
    }
}

// ---------------------------------------------------------------- modules

class HomeModulesTest : public HomePanelsTest {
protected:
    /// The home scene with the module screen open and its first frame done.
    MoudleSystemView& openModules(int coins, std::vector<Moudle> saved = {}) {
        writeWallet(0, coins);
        // The backup goes too, otherwise the levels of an earlier case could return from it.
        for (const char* f : {"SaveData_MoudleListData.dat", "SaveData_MoudleListData.dat.bak"})
            std::filesystem::remove(dataDir.path() / f);
        // With no list given, no file is written and the screen starts from its default modules at
        // level 1. A given list has to be on disk before the scene loads.
        if (!saved.empty()) {
            MoudleList list;
            list.moudles = saved;
            SaveSystem::Instance().Save_MoudleList_Data(list);
        }
        load("新主界面");
        frames(2);
        openHangarOnModules();
        return modules();
    }
    /// The player's way in: the hangar (its ship-change view first), then its module view.
    void openHangarOnModules() {
        // Two passes through the shutters, 4.8 s in all. The second button belongs to the hangar,
        // so it can be tapped only after the first pass has ended.
        tap(home().jiKuButton->entity());
        seconds(kShutters);
        tap(home().addJitiButton->entity());
        seconds(kShutters);
    }
    static constexpr float kShutters = 2.4f;  // seconds: the shutters close, the view changes, they open
    std::vector<Moudle> modulesAt(int hpLevel, int speedLevel = 1) {
        // Starts from the full default list and changes only two levels, so the other modules keep
        // theirs. modulesAt(2, 3) gives HP level 2 and Speed level 3.
        auto list = MoudleSystemView::defaultMoudles();
        for (Moudle& m : list) {
            if (m.moudleType == MoudleType::HP) m.lv = hpLevel;
            if (m.moudleType == MoudleType::Speed) m.lv = speedLevel;
        }
        return list;
    }
    /// Wallet and module list as the files hold them.
    std::pair<int, int> savedCoinAndHpLevel() {
        PlayerData::resetShared();
        SaveSystem::Instance().forgetReads();
        SaveSystem::Instance().Load_Player_Data();
        // 0 is returned if the list or its HP entry cannot be read. Levels start at 1, so it
        // cannot be taken for a saved level.
        int lv = 0;
        if (auto list = SaveSystem::Instance().Load_MoudleList_Data())
            for (const Moudle& m : *list)
                if (m.moudleType == MoudleType::HP) lv = m.lv;
        return {PlayerData::Instance().coin, lv};
    }
};

TEST_F(HomeModulesTest, ALevelUpCostsItsPriceAndSavesTheWalletWithTheModules) {
    // The step from level 1 to 2 costs 120 and the next one 150. With 119 coins nothing changes,
    // 120 leaves 0, and 1000 leaves 880.
    struct Case {
        int coins;
        const char* says;
        int coinsAfter, lvAfter, nextPrice;
    } cases[] = {{119, "金币不足", 119, 1, 120}, {120, "升级成功", 0, 2, 150}, {1000, "升级成功", 880, 2, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        MoudleSystemView& view = openModules(c.coins);
        EXPECT_EQ(view.moudle.moudleType, MoudleType::HP);
        EXPECT_EQ(view.moudleInfoView_needCoin->text(), "升级需要 120 金币");
        tap(view.moudleInfoView_upLv->entity());
        EXPECT_EQ(popText(), c.says);
        EXPECT_EQ(PlayerData::Instance().coin, c.coinsAfter);
        EXPECT_EQ(view.moudle.lv, c.lvAfter);
        // The price shown for the next step is updated together with the level; after a refusal it
        // stays at 120.
        EXPECT_EQ(view.nowUpLvNeedCoin, c.nextPrice);
        EXPECT_EQ(view.moudleInfoView_nowLv->text(), "LV " + std::to_string(c.lvAfter));
        // Only a successful purchase is looked up in the files. This comes last because it
        // replaces the wallet in memory; the next case writes and loads its own.
        if (c.lvAfter == 2) {
            // Both files have the purchase: a restart refunds nothing and keeps the level.
            EXPECT_EQ(savedCoinAndHpLevel(), std::make_pair(c.coinsAfter, 2));
        }
    }
}

TEST_F(HomeModulesTest, TheGamepadInstallsWithALevelsUpWithXAndOnlyClosesWithB) {
    MoudleSystemView& view = openModules(1000, modulesAt(2));
    // Press and release each get a frame of their own, so the screen sees one separate press per
    // call.
    auto pad = [this](int button) {
        sd::InputInjector::gamepadButton(button, true);
        frames(1);
        sd::InputInjector::gamepadButton(button, false);
        frames(1);
    };
    pad(sd::Input::kPadA);
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::HP);
    pad(sd::Input::kPadX);
    EXPECT_EQ(view.moudle.lv, 3);
    // HP starts at level 2, so the price is 150, not the 120 of the first step.
    EXPECT_EQ(PlayerData::Instance().coin, 1000 - 150);
    // The stick goes to the next module; A installs it into slot 2.
    sd::InputInjector::gamepadStick({1, 0});
    // Holding the stick over three frames still moves by one module only. It is centred again
    // before the next button.
    frames(3);
    sd::InputInjector::gamepadStick({});
    frames(1);
    EXPECT_EQ(view.moudle.moudleType, MoudleType::Speed);
    pad(sd::Input::kPadA);
    // The same button picks the slot by itself: slot 1 is taken by HP, so Speed goes into slot 2.
    EXPECT_EQ(GameData::Instance().useMoudleType2, MoudleType::Speed);

    // B is the way back and nothing else: both modules stay in their slots.
    pad(sd::Input::kPadB);
    seconds(kShutters);
    EXPECT_FALSE(view.entity().activeInHierarchy());
    EXPECT_FALSE(home().hangarOpen());
    EXPECT_TRUE(home().deskIcons->activeInHierarchy());
    // Read back from the file, so a removal that B had saved would show up as well.
    GameData::resetShared();
    SaveSystem::Instance().forgetReads();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::HP);
    EXPECT_EQ(GameData::Instance().useMoudleType2, MoudleType::Speed);
}

TEST_F(HomeModulesTest, LevelNineIsTheTop) {
    // Far more coins than any price, so the level must be the reason for the refusal.
    MoudleSystemView& view = openModules(100000, modulesAt(9));
    EXPECT_EQ(view.moudleInfoView_needCoin->text(), "已满级");
    view.levelUp();
    EXPECT_EQ(popText(), "已达到等级上线");
    EXPECT_EQ(view.moudle.lv, 9);
    EXPECT_EQ(PlayerData::Instance().coin, 100000);
}

TEST_F(HomeModulesTest, TheEscortFighterCanBeShownButNeitherLevelledNorInstalled) {
    MoudleSystemView& view = openModules(100000);
    tap(view.AttMoudle->entity());
    EXPECT_EQ(view.moudle.moudleType, MoudleType::Att);
    EXPECT_EQ(view.moudleInfoView_text->text(), "获得一家附属战斗机");
    view.levelUp();
    EXPECT_EQ(popText(), "正在更新哦，马上推出");
    // Both refusals use the same words, so the first pop-up has to be gone before the second can
    // be told apart from it.
    popGone();
    view.installOrRemove();
    EXPECT_EQ(popText(), "正在更新哦，马上推出");
    EXPECT_EQ(view.moudle.lv, 1);
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::NULL_);
    EXPECT_EQ(PlayerData::Instance().coin, 100000);
}

TEST_F(HomeModulesTest, HitPointsAtLevelFourInSlotOneAddTwentyToTheNextRun) {
    // The run's hit points without a module, for comparison.
    writeProfile(true);
    load("SampleScene");
    frames(2);
    // Taken as a number before the next load replaces the ship; the final check compares against
    // it.
    const float plainMax = PlayerManger::instance->maxHP;

    MoudleSystemView& view = openModules(0, modulesAt(4));
    shoot("home_modules");
    tap(view.moudleInfoView_install->entity());
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::HP);
    // Installing also copies the module's level into the profile, which is where this 4 comes
    // from.
    EXPECT_EQ(GameData::Instance().moudleHP, 4);
    EXPECT_EQ(view.moudleSlots[0].text->text(), "HP");
    seconds(0.5f);
    shoot("home_modules_installed");

    // With the object in memory dropped, the next run can know about the module only from the
    // saved file.
    GameData::resetShared();
    load("SampleScene");
    frames(2);
    EXPECT_EQ(PlayerManger::instance->maxHP, plainMax + 20);
    // The ship starts with full hit points, counted against the raised maximum.
    EXPECT_EQ(PlayerManger::instance->HP, PlayerManger::instance->maxHP);
}

TEST_F(HomeModulesTest, BothSlotsTakenAndRemovingSlotTwo) {
    MoudleSystemView& view = openModules(0, modulesAt(2, 3));
    // The call works as a switch: a module that is not installed goes into the first free slot,
    // one that is installed comes out.
    view.installOrRemove();  // HP into slot 1
    tap(view.SpeedMoudle->entity());
    view.installOrRemove();  // Speed into slot 2
    const GameData& g = GameData::Instance();
    EXPECT_EQ(g.useMoudleType1, MoudleType::HP);
    EXPECT_EQ(g.useMoudleType2, MoudleType::Speed);
    // The level is multiplied in float and then widened, so the expected value is built the same
    // way. A plain 0.3 in double is a slightly different number and would fail the exact
    // comparison.
    EXPECT_EQ(g.moudleSpeed, static_cast<double>(3 * 0.1f));

    // Both taken: the screen keeps a third module out.
    EXPECT_EQ(view.installMoudle(), nullptr);
    // installMoudle is called directly here, because Speed is still selected and installOrRemove
    // would take it out instead.
    EXPECT_EQ(popText(), "没有更多槽位");
    EXPECT_EQ(g.useMoudleType1, MoudleType::HP);
    EXPECT_EQ(g.useMoudleType2, MoudleType::Speed);

    // The speed module comes out of slot 2; slot 1 keeps its module.
    view.installOrRemove();
    // Emptying a slot moves nothing: HP stays in slot 1 and slot 2 is simply free.
    EXPECT_EQ(GameData::Instance().useMoudleType2, MoudleType::NULL_);
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::HP);
    EXPECT_EQ(view.moudleSlots[1].text->text(), "");
    EXPECT_EQ(view.moudleSlots[0].text->text(), "HP");
    // From here on GameData is fetched anew, since the reference g was taken from the object
    // dropped on this line.
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_EQ(GameData::Instance().useMoudleType2, MoudleType::NULL_);
    EXPECT_EQ(GameData::Instance().useMoudleType1, MoudleType::HP);

    // Opened again later, the screen shows the slot it left.
    load("新主界面");
    frames(2);
    openHangarOnModules();
    EXPECT_EQ(modules().moudleSlots[0].text->text(), "HP");
    // The screen opens on HP, and the mark on the module has been restored from the saved slot.
    EXPECT_TRUE(modules().moudle.isInstall);
}

}  // namespace
