// The HUD's layout on the screens it must work on: the 960 x 540 reference, a 1920 x 1080
// screen and a narrow 2340 x 1080 phone, at both ends of the layout setting. Every widget must
// lie on the screen, the touch controls must not overlap, and the cards must fit. Each case
// also draws the screen to <build>/hud_*.png for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/profile/GameSet.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/KillSystemManger.h"
#include "tests/game_support/ScreenBox.h"
#include "tests/scene/HudTestKit.h"

namespace {

using Box = sd::test::ScreenBox;
using sd::test::boxOf;

struct Layout {
    int width, height;
    float match;  // the layout setting (0 match width, 1 match height)
};

class HudLayoutTest : public sd::test::HudSceneFixture,
                      public ::testing::WithParamInterface<Layout> {
protected:
    std::string tag() const {
        const Layout& l = GetParam();
        return std::to_string(l.width) + "x" + std::to_string(l.height) +
               (l.match > 0 ? "_height" : "");
    }
    void expectOnScreen(const sd::Entity& e) { EXPECT_TRUE(sd::test::onScreen(e)) << tag(); }
};

TEST_P(HudLayoutTest, EveryWidgetIsOnTheScreenAndTheControlsDoNotOverlap) {
    const Layout& l = GetParam();
    sd::Screen::setSize(l.width, l.height);
    GameSet set;
    set.ScreenSize = l.match > 0 ? 3 : 1;  // the layout setting's small and large stops
    SaveSystem::Instance().Save_Game_Set(set);
    startRun();
    seconds(1.0f);
    UIManger& ui = *UIManger::instance;
    PlayerManger& ship = *PlayerManger::instance;
    ship.redureHP(3);
    ship.needUpExp = 5;
    ui.AddPlayerLV(1);
    ui.AddPlayerLV(1);
    ui.guanQia_needKillNum = 20;
    ui.fluashKillNum(7);
    ui.updateXingQuView(12);
    // A fight around the ship: enemies on the screen, the warp off to the right, a streak.
    const sd::Vec3 at = ship.entity().position();
    for (sd::Vec3 off : {sd::Vec3{-4, 3, 0}, sd::Vec3{5, 2, 0}, sd::Vec3{2, -4, 0}})
        PoolManger::Release(PoolType::emeny, at + off);
    sd::Entity& warp = sd::SceneManager::active()->createEntity("跃迁装置(测试)");
    warp.setPosition(at + sd::Vec3{40, 12, 0});
    ui.OpenNavigation(&warp);
    KillSystemManger::instance->addKill();
    KillSystemManger::instance->addKill();
    seconds(0.6f);

    std::vector<const sd::Entity*> widgets = {
        ui.HPshow,
        &ui.playerLvText->entity(),
        &ui.LvbarView->entity(),
        &ui.killNumText->entity(),
        &ui.xingquText->entity(),
        &ui.guanQia_kill->entity(),
        &ui.guanQia_needKill->entity(),
        &ui.zuobiao->entity(),
        &ui.menuButton->entity(),
        &ui.att_dianshe_button->entity(),
        &ui.att_auto_button->entity(),
    };
    const std::vector<const sd::Entity*> controls = {
        ui.fixedJoystick,
        &ui.attButton->entity(),
        &ui.missButton->entity(),
        &ui.xianzhiButton->entity(),
        &ui.menuButton->entity(),
        &ui.att_dianshe_button->entity(),
        &ui.att_auto_button->entity(),
    };
    widgets.insert(widgets.end(), controls.begin(), controls.end());
    for (const sd::Entity* e : widgets) expectOnScreen(*e);
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // The mode switch rides on the fire button: only the two of them may touch.
            const bool family =
                controls[i] == &ui.attButton->entity() || controls[j] == &ui.attButton->entity();
            if (family &&
                (controls[i]->parent() == controls[j] || controls[j]->parent() == controls[i]))
                continue;
            EXPECT_FALSE(boxOf(*controls[i]).overlaps(boxOf(*controls[j])))
                << controls[i]->name() << " / " << controls[j]->name() << " at " << tag();
        }
    // The kill streak sits at the right edge; the player's panel does not run into the sector's.
    expectOnScreen(*ui.rightIcon);
    EXPECT_FALSE(boxOf(*ui.HPshow).overlaps(boxOf(ui.xingquText->entity()))) << tag();
    shoot("hud_fight_" + tag());

    // The level-up view: both cards and the title fit.
    // The arrow stays on the screen.
    expectOnScreen(*ui.navigationSign);

    ui.showBufView();
    seconds(0.8f);
    expectOnScreen(*ui.buffCard1->child(0));
    expectOnScreen(*ui.buffCard2->child(0));
    expectOnScreen(ui.buffViewText->entity());
    EXPECT_FALSE(boxOf(*ui.buffCard1->child(0)).overlaps(boxOf(*ui.buffCard2->child(0)))) << tag();
    shoot("hud_cards_" + tag());

    // The cards take taps at this size too.
    tap(*ui.buffCard2);
    EXPECT_TRUE(ui.isClickBuffCard) << tag();
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(Layout{960, 540, 0}, Layout{1920, 1080, 0},
                                           Layout{2340, 1080, 0}, Layout{2340, 1080, 1},
                                           Layout{1920, 1080, 1}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.match > 0 ? "MatchHeight" : "MatchWidth");
                         });

}  // namespace
