// A walk through every panel of both home screens as a player does it: each panel opened by a
// tap on its button (or its key), looked at (a screenshot per panel, home_walk_*.png in the
// build folder), and closed again by its own way back (Esc, a button). The test fails when a
// panel does not open or does not close, or when the screen is not back to its desk after.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/extras/PlayerSetView.h"
#include "game/home/MainMenuView.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/RankUI.h"
#include "game/meta/BoxManger.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/SceneShot.h"

namespace {

using sd::Entity;
using sd::InputInjector;
using sd::Key;

bool shown(const Entity* e) { return e && e->activeInHierarchy(); }

class HomeWalkTest : public sd::test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.playerName = "漫游者";
        g.boxNum = 2;
        SaveSystem::Instance().Save_Game_Data(g);
        PlayerData p;
        p.coin = 4200;
        p.signalCoin = 12;
        SaveSystem::Instance().Save_Player_Data(p);
        GameData::resetShared();
        PlayerData::resetShared();
        SaveSystem::Instance().forgetReads();
    }
    void tap(const Entity& e) {
        const auto c = sd::ui::RectTransform::of(e)->worldCorners();
        InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
        frames(2);
    }
    void key(Key k) {
        InputInjector::tapKey(k);
        frames(2);
    }

    struct Panel {
        const char* name;
        std::function<void()> open;     // the player's way in
        std::function<bool()> isOpen;
        std::function<void()> close;    // the player's way out
        float settle = 0.2f;            // seconds for the panel's own animation
    };

    /// Opens, shoots and closes each panel in turn; `atDesk` says the screen is back home.
    void walk(const std::string& screen, const std::vector<Panel>& panels, const std::function<bool()>& atDesk) {
        ASSERT_TRUE(atDesk()) << screen << ": not at the desk to start with";
        sd::test::shootScene("home_walk_" + screen);
        for (const Panel& p : panels) {
            SCOPED_TRACE(screen + " / " + p.name);
            p.open();
            seconds(p.settle);
            ASSERT_TRUE(p.isOpen()) << "did not open";
            sd::test::shootScene("home_walk_" + screen + "_" + p.name);
            p.close();
            seconds(p.settle);
            EXPECT_FALSE(p.isOpen()) << "did not close";
            EXPECT_TRUE(atDesk()) << "not back at the desk";
        }
    }
};

TEST_F(HomeWalkTest, EveryPanelOfTheHomeScreenOpensAndCloses) {
    load("新主界面");
    seconds(3.0f);  // the texts are typed in
    NewMainMenuView& h = *NewMainMenuView::instance;
    const float shutters = 2.6f;
    auto esc = [this] { key(Key::Escape); };
    std::vector<Panel> panels = {
        {"qiandao", [&] { tap(h.qiandaoButton->entity()); }, [&] { return shown(h.qiandaoView); },
         [&] { tap(h.qiandaoView_quxiao->entity()); }},
        {"rank", [&] { tap(h.rankingButton->entity()); }, [&] { return h.rankUI->isOpen(); }, esc, shutters},
        {"box", [&] { tap(h.mainMenu_openBox->entity()); }, [&] { return shown(h.box->panel); }, esc, 0.6f},
        // The hangar opens on the ship-change carousel; its sub-button goes to the module
        // screen; either view's way back (or Esc) returns to the desk.
        {"change", [&] { tap(h.jiKuButton->entity()); }, [&] { return shown(h.changePanel) && shown(h.jiKuButtonPanel); },
         esc, shutters},
        {"add",
         [&] {
             key(Key::M);
             seconds(shutters);
             tap(h.changeJitiButton->entity());
             seconds(shutters);
             tap(h.addJitiButton->entity());
         },
         [&] { return shown(h.addPanel) && !shown(h.changePanel) && shown(h.jiKuButtonPanel); },
         [&] { tap(h.addPanelClose->entity()); }, shutters},
        {"pingmuSet", [&] { tap(h.pingmuSetButton->entity()); }, [&] { return shown(h.pingmuSetPanel); }, esc,
         shutters},
        {"dangAn", [&] { tap(h.dangAnButton->entity()); }, [&] { return h.ispop; }, [] {}, 3.0f},
    };
    // The pop-up of the archive closes on its own after its 5 s; the walk waits it out.
    panels.back().close = [this] { seconds(4.0f); };
    walk("new", panels,
         [&] { return shown(h.deskIcons) && !h.panelOpen() && !h.switching() && !shown(h.jiKuButtonPanel); });

    // Start: the bar sweeps, the loadout opens; its end lets the run in.
    tap(h.startButton->entity());
    seconds(0.5f);
    ASSERT_TRUE(shown(h.initPanel));
    sd::test::shootScene("home_walk_new_loadout");
    key(Key::Left);  // the first card
    seconds(3.0f);
    EXPECT_EQ(sd::SceneManager::activeName(), "SampleScene");
}

TEST_F(HomeWalkTest, EveryTabOfTheOlderHomeScreenOpensAndCloses) {
    PlayerPrefs p;
    p.classicHome = true;
    SaveSystem::Instance().Save_Player_Prefs(p);
    load("新主界面");
    seconds(1.0f);
    ASSERT_NE(MainMenuView::instance, nullptr);
    MainMenuView& h = *MainMenuView::instance;
    auto esc = [this] { key(Key::Escape); };
    auto onTab = [&h](const char* t) { return [&h, t] { return h.currentTab() == t; }; };
    const std::vector<Panel> panels = {
        {"change", [&] { tap(h.changeButton->entity()); }, onTab("change"), esc, 0.7f},
        {"add", [&] { tap(h.addButton->entity()); }, onTab("add"),
         [&] { tap(h.closeButtons.back()->entity()); }, 0.7f},
        {"rank", [&] { tap(h.rankButton->entity()); }, [&] { return h.rankUI->isOpen(); }, esc, 0.7f},
    };
    walk("classic", panels, [&] { return h.currentTab() == "home" && shown(h.homePanel); });

    // Start: squeeze, bar, "loading....", then the run (no loadout on this screen).
    key(Key::Space);
    seconds(0.8f);
    sd::test::shootScene("home_walk_classic_loading");
    seconds(1.5f);
    EXPECT_EQ(sd::SceneManager::activeName(), "SampleScene");
}

}  // namespace
