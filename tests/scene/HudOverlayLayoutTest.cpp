// Every overlay of the HUD opened in turn on the screens it must work on (the 960 x 540
// reference, 1920 x 1080 and a narrow 2340 x 1080 phone): it lies on the screen, it does not
// cover the touch controls it sits beside, and no text is drawn smaller than 14 pixels at
// 1280 x 720. Each overlay is also drawn to <build>/overlay_*.png for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PoolManger.h"
#include "game/hud/DeadView.h"
#include "game/hud/ScanLine.h"
#include "game/hud/SectorBanner.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/GameSet.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "tests/game_support/ScreenBox.h"
#include "tests/scene/HudTestKit.h"

namespace {

using Box = sd::test::ScreenBox;
using sd::test::boxOf;

struct Screen {
    int width, height;
};

class HudOverlayLayoutTest : public sd::test::HudSceneFixture,
                             public ::testing::WithParamInterface<Screen> {
protected:
    UIManger& ui() { return *UIManger::instance; }
    std::string tag() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }
    void expectOnScreen(const sd::Entity& e, const std::string& what) {
        EXPECT_TRUE(sd::test::onScreen(e)) << what << " at " << tag();
    }
    /// Every visible text under `root` drawn at least this many screen pixels tall once the
    /// screen is 720 pixels high (what 1280 x 720 shows).
    void expectReadable(const sd::Entity& root, const std::string& what) {
        const float to720 = 720.0f / static_cast<float>(sd::Screen::height());
        for (auto* t : root.getComponentsInChildren<sd::ui::Text>()) {
            if (t->text().empty() || t->color().a <= 0.01f) continue;
            const auto* rt = sd::ui::RectTransform::of(t->entity());
            const float canvasH = rt->rect().height;
            if (canvasH <= 0) continue;
            const Box b = boxOf(t->entity());
            const float px = t->fontSize() * (b.y1 - b.y0) / canvasH * to720;
            if (px < 0.5f) continue;  // scaled away, not drawn
            EXPECT_GE(px, 14.0f) << what << ": \"" << t->text() << "\" at " << tag();
        }
    }
    std::vector<const sd::Entity*> controls() {
        return {ui().fixedJoystick, &ui().attButton->entity(), &ui().missButton->entity(),
                &ui().xianzhiButton->entity(), &ui().menuButton->entity()};
    }
    void expectClearOfControls(const sd::Entity& e, const std::string& what) {
        for (const sd::Entity* c : controls())
            EXPECT_FALSE(boxOf(e).overlaps(boxOf(*c))) << what << " / " << c->name() << " at " << tag();
    }
};

TEST_P(HudOverlayLayoutTest, EveryOverlayFitsTheScreenAndReadsAt1280x720) {
    sd::Screen::setSize(GetParam().width, GetParam().height);
    startQuietRun();
    seconds(2.0f);  // the first banner has gone
    UIManger& hud = ui();
    expectReadable(hud.entity(), "the HUD at rest");
    shoot("overlay_rest_" + tag());

    // The banner, a collection sector's too.
    hud.showBanner("12", 0);
    seconds(0.4f);
    expectOnScreen(*hud.sectorBanner->banner->child(0), "banner number");
    expectOnScreen(*hud.sectorBanner->caption, "banner caption");
    expectReadable(*hud.sectorBanner->banner, "banner");
    shoot("overlay_banner_" + tag());
    hud.showBanner("", 1);
    seconds(0.4f);
    expectOnScreen(*hud.sectorBanner->banner->child(0), "collection banner");
    seconds(1.5f);

    // Both tip strips and the hit strip.
    TipDialog& tips = *TipDialog::instance;
    tips.pop("剩余敌人：6", 0.3f, TipDialogType::EnemyTip);
    tips.pop("根据坐标前往跃迁点", 0.3f, TipDialogType::SignalTip);
    // The robot speaks at the same time (tips and lines come together), a long line.
    AiRobot::instance->Chat({ChatStr("跃迁器，已经在你的临近位置启动，请尽快前往", 0.2f, 2.0f)});
    PlayerManger::instance->redureHP(1);
    seconds(0.75f);
    for (const TipLog& t : tips.list) {
        EXPECT_FALSE(boxOf(*t.tipEntity).overlaps(boxOf(AiRobot::instance->bubble->entity())))
            << tag() << ": a tip strip covers the robot's line";
        expectOnScreen(*t.tipEntity, "tip strip");
        expectClearOfControls(*t.tipEntity, "tip strip");
        expectReadable(*t.tipEntity, "tip strip");
        EXPECT_FALSE(boxOf(*t.tipEntity).overlaps(boxOf(*hud.HPshow))) << tag();
    }
    expectOnScreen(*tips.PlayerHP, "hit strip");
    expectReadable(*tips.PlayerHP, "hit strip");
    EXPECT_FALSE(boxOf(*tips.PlayerHP).overlaps(boxOf(hud.guanQia_needKill->entity()))) << tag();
    EXPECT_FALSE(boxOf(*tips.PlayerHP).overlaps(boxOf(hud.zuobiao->entity()))) << tag();
    // Where the tutorial shows its skip button (hidden in this run, its place is the same).
    EXPECT_FALSE(boxOf(*tips.PlayerHP).overlaps(boxOf(hud.skipHelpButton->entity()))) << tag();
    EXPECT_FALSE(boxOf(*tips.PlayerHP).overlaps(boxOf(hud.xingquText->entity()))) << tag();
    shoot("overlay_tips_" + tag());
    tips.closePop();

    // The border's red flash.
    hud.ScreenBorderEffect(BorderEffectType::Red);
    seconds(0.12f);
    shoot("overlay_hit_" + tag());
    seconds(0.3f);

    // The scan line halfway down the screen.
    hud.StartScanLine();
    seconds(1.9f);
    shoot("overlay_scan_" + tag());
    seconds(2.6f);

    // The tutorial pages, over the middle of the lower half, clear of the controls.
    for (sd::Entity* page : {hud.helpSance, hud.helpSance2}) {
        page->setActive(true);
        frames(1);
        expectOnScreen(*page, page->name());
        expectClearOfControls(*page, page->name());
        expectReadable(*page, page->name());
        if (page == hud.helpSance) shoot("overlay_tutorial_" + tag());
        page->setActive(false);
    }

    // The layout panel.
    hud.showLayoutPanel();
    frames(2);
    expectOnScreen(*hud.layoutPanel, "layout panel");
    expectReadable(*hud.layoutPanel, "layout panel");
    shoot("overlay_layout_" + tag());
    hud.hideLayoutPanel();

    // The pause view.
    hud.onMenuButton();
    seconds(0.4f);
    expectOnScreen(*hud.stopView->findChild("框"), "pause box");
    expectReadable(*hud.stopView, "pause view");
    shoot("overlay_pause_" + tag());
    hud.onMenuButton();
    seconds(1.1f);

    // The jam and then the dead view with the game-over view.
    hud.showDeadView();
    seconds(0.4f);
    shoot("overlay_jam_" + tag());
    seconds(2.0f);
    sd::Entity* panel = hud.deadView->deadView->findChild("GameOverView");
    ASSERT_NE(panel, nullptr);
    for (const char* part : {"boxPanel", "reStartButton", "backButton"}) {
        sd::Entity* e = panel->findChild(part);
        ASSERT_NE(e, nullptr) << part;
        expectOnScreen(*e, part);
    }
    expectReadable(*hud.deadView->deadView, "dead view");
    shoot("overlay_dead_" + tag());
}

TEST_P(HudOverlayLayoutTest, TheHitMarkerInTheFieldReadsAt1280x720) {
    sd::Screen::setSize(GetParam().width, GetParam().height);
    startQuietRun();
    sd::Entity* marker =
        PoolManger::Release(PoolType::HurtEffect, PlayerManger::instance->entity().position());
    ASSERT_NE(marker, nullptr);
    frames(1);
    auto* text = marker->getComponentInChildren<sd::TextMesh>();
    ASSERT_NE(text, nullptr);
    // World units to pixels on a 720-pixel-high screen: the camera shows twice its size.
    const float px = text->size() * 720.0f / (2 * sd::Camera::main()->orthographicSize());
    EXPECT_GE(px, 14.0f) << "\"命中\"";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudOverlayLayoutTest,
                         ::testing::Values(Screen{960, 540}, Screen{1920, 1080}, Screen{2340, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
