// The HUD controller in the real game scene: the gauge, the counters, the navigation arrow,
// the controls and the pause, driven through the calls other parts make and scripted taps.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "engine/animator/Animator.h"
#include "engine/app/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/run/GameManger.h"
#include "game/hud/NumberText.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

using sd::Vec2;
using sd::Vec3;

// Runs the HUD in a live game scene: a test starts a run, calls a manager or taps a widget, lets
// game time pass, and then reads the widgets and the ship. The accessors dereference the managers'
// instances unchecked, so a run must be started first. Much of the later half turns on one shared
// flag, the run's hold (isStopGame), which the pause view and the upgrade cards both rely on;
// those tests settle who may release it and when the controls come back. The waits are chosen
// around the HUD's animations, so changing a duration there means changing the waits here.
class HudControllerTest : public sd::test::HudSceneFixture {
protected:
    UIManger& ui() { return *UIManger::instance; }
    PlayerManger& ship() { return *PlayerManger::instance; }
    bool held() { return GameManger::instance->isStopGame; }
    float bodyFill() { return ui().HpshowBody->getComponent<sd::ui::Image>()->fillAmount(); }
    float bufferFill() { return ui().HpshowHuanChong->getComponent<sd::ui::Image>()->fillAmount(); }
    static std::string textOf(sd::ui::Text* t) { return t->text(); }
    // The event is published directly, and the tests check its effect straight afterwards without
    // running a frame.
    static void appEvent(sd::AppEventType type) {
        sd::AppEvent e;
        e.type = type;
        sd::AppEvents::publish(e);
    }
    /// A world point seen at screen pixel (x, y) by the main camera.
    Vec3 worldAt(float x, float y) {
        // Depth 4 from a camera at z -4 lands on the plane z = 0; setting z afterwards removes any
        // rounding left over.
        Vec3 w = sd::Camera::main()->screenToWorld({x, y, 4});
        w.z = 0;
        return w;
    }
};

TEST_F(HudControllerTest, CalculateIntersectionClampsAlongTheLineFromTheCentre) {
    startRun();
    struct Case {
        Vec2 in, out;
    };
    const float w = 960, h = 540;  // centre (480, 270)
    // A point outside on one axis slides along its line to the centre: (-480, 0) is 960 left of
    // the centre and 270 below it, the edge lies halfway, so y is 270 - 135 = 135. Outside on both
    // axes it goes to the corner, even where the line would meet the edge elsewhere: (1000, -5)
    // gives (960, 0). A coordinate exactly on the edge counts as inside, so (0, -270) gives (240,
    // 0) and not a corner.
    const Case cases[] = {
        {{0, 0}, {0, 0}},          {{960, 540}, {960, 540}},
        {{300, 200}, {300, 200}},  // on screen
        {{-10, -10}, {0, 0}},      {{1000, -5}, {960, 0}},
        {{-1, 600}, {0, 540}},     {{2000, 900}, {960, 540}},  // corners
        {{-480, 270}, {0, 270}},   {{-480, 0}, {0, 135}},
        {{1440, 540}, {960, 405}},  // sides
        {{480, -270}, {480, 0}},   {{0, -270}, {240, 0}},
        {{960, 810}, {720, 540}},  // top/bottom
    };
    for (const Case& c : cases) {
        const Vec2 r = ui().CalculateIntersection(c.in.x, c.in.y, w, h);
        EXPECT_NEAR(r.x, c.out.x, 1e-3f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(r.y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(HudControllerTest, TheArrowIsPulledInwardsUnlessItAlreadySitsOnTheTarget) {
    startRun();
    seconds(0.7f);  // the camera's zoom to the flight size is over
    sd::Scene& scene = *sd::SceneManager::active();
    sd::Entity& target = scene.createEntity("跃迁装置测试");
    target.setPosition(worldAt(700, 400));
    // The capture must exist before OpenNavigation, which logs during the call.
    sd::LogCapture log;
    ui().OpenNavigation(&target);
    EXPECT_TRUE(log.contains("开启导航"));
    EXPECT_TRUE(log.contains("当前的导航点为：跃迁装置测试"));
    frames(2);
    Vec3 p = ui().navigationSign->position();
    // The target is right of and above the centre (480, 270), so both offsets are subtracted: the
    // arrow sits at (596.5, 346).
    EXPECT_NEAR(p.x, 700 - 103.5f, 0.1f);
    EXPECT_NEAR(p.y, 400 - 54.0f, 0.1f);
    EXPECT_NEAR(ui().targetNavPosion.z, 4.0f, 1e-3f);  // depth: the camera sits at z -4
    EXPECT_NEAR(ui().navigationSignImage->color().a, 1.0f, 1e-3f);

    // Beyond the left edge, on the screen's height: clamped to x 0, then moved right.
    target.setPosition(worldAt(-800, 270));
    frames(1);
    p = ui().navigationSign->position();
    // On the left side the x offset is added instead. A height of exactly 270 still takes the
    // subtracting side, which gives 216.
    EXPECT_NEAR(p.x, 103.5f, 0.1f);
    EXPECT_NEAR(p.y, 270 - 54.0f, 0.1f);

    // Within 10 pixels (depth 4 included) of the target: placed on it, not pulled.
    target.setPosition(worldAt(500, 300));
    // The arrow is 3 pixels away at depth 0 and the target is at depth 4, so the distance is
    // sqrt(9 + 16) = 5, under the limit of 10.
    ui().navigationSign->setPosition({503, 300, 0});
    frames(1);
    p = ui().navigationSign->position();
    EXPECT_NEAR(p.x, 500, 0.1f);
    EXPECT_NEAR(p.y, 300, 0.1f);

    ui().CloseNavigation();
    EXPECT_TRUE(log.contains("取消导航"));
    EXPECT_FALSE(ui().isNav);
    EXPECT_EQ(ui().targetNav.get(), nullptr);
    // Closing hides the arrow through its alpha alone; the entity keeps its last position.
    EXPECT_EQ(ui().navigationSignImage->color().a, 0.0f);
    frames(1);
    EXPECT_NEAR(ui().navigationSign->position().x, 500, 0.1f);  // stays where it was
}

// The bars show the ship's record (hit points of the maximum), whatever came before: found in
// play, two hits in one frame lowered the bar once (HP 0 with the bar 40% full).
TEST_F(HudControllerTest, TheBarsAndTheNumberShowTheShipsHitPointsAfterEveryHit) {
    // The hits of a case land with no frame between them, so each one after the first arrives
    // before the bar has moved. A healAfter of 0 means no heal.
    struct Case {
        const char* name;
        float maxHP;
        std::vector<int> hitsInOneFrame;
        float healAfter;
        float hpShown;
    };
    const Case cases[] = {
        {"one hit", 10, {1}, 0, 9},
        {"a hit of 3", 10, {3}, 0, 7},
        {"two hits in one frame", 10, {1, 1}, 0, 8},
        {"five hits in one frame to 0", 5, {1, 1, 1, 1, 1}, 0, 0},
        {"hits then a heal, maximum 20", 20, {1, 1}, 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startQuietRun();
        // Both values are set directly, so the animations start only with the first redureHP.
        ship().maxHP = c.maxHP;
        ship().HP = c.maxHP;
        for (int d : c.hitsInOneFrame) ship().redureHP(d);
        if (c.healAfter > 0) {
            seconds(0.1f);  // the bars are on their way
            ship().addHP(c.healAfter);
        }
        seconds(0.2f);
        // Partway through, the buffer may equal the body's fill but not fall below it; the small
        // tolerance covers equal fills.
        EXPECT_GT(bufferFill(), bodyFill() - 1e-4f) << "the buffer lags behind";
        seconds(0.4f);
        EXPECT_EQ(ship().HP, c.hpShown);
        EXPECT_EQ(textOf(ui().HpText), NumberText::shortest(c.hpShown));
        // Once at rest both bars must match the ship's record and not a sum of animation steps: 19
        // of 20 gives 0.95.
        EXPECT_NEAR(bodyFill(), c.hpShown / c.maxHP, 1e-4f);
        EXPECT_NEAR(bufferFill(), c.hpShown / c.maxHP, 1e-4f);
        // However many hits overlapped, the number must end at its resting scale.
        EXPECT_NEAR(ui().HpText->entity().localScale().x, 0.365f, 1e-4f);
    }
}

TEST_F(HudControllerTest, CountersLevelAndExperience) {
    startQuietRun();
    // The needed count is a field that fluashKillNum writes out together with the kills, so it is
    // set first.
    ui().guanQia_needKillNum = 12;
    ui().fluashKillNum(5);
    EXPECT_EQ(textOf(ui().killNumText), "5");
    EXPECT_EQ(textOf(ui().guanQia_kill), "5");
    EXPECT_EQ(textOf(ui().guanQia_needKill), "12");
    ui().fluashKillNum();  // does nothing
    EXPECT_EQ(textOf(ui().killNumText), "5");
    ui().flush_Guanqia_kill(0, 30);
    EXPECT_EQ(textOf(ui().guanQia_needKill), "30");
    ui().updateXingQuView(12);
    EXPECT_EQ(textOf(ui().xingquText), "12");  // not zero-padded
    ui().updatePlayerLV(3);
    EXPECT_EQ(textOf(ui().playerLvText), "3");

    // Three points of 4 fill 0.75 of the bar. Three more would make 1.5, which is held at 1.
    ship().needUpExp = 4;
    for (int i = 0; i < 3; ++i) ui().AddPlayerLV(1);
    EXPECT_NEAR(ui().LvbarView->size(), 0.75f, 1e-5f);
    for (int i = 0; i < 3; ++i) ui().AddPlayerLV(1);
    EXPECT_EQ(ui().LvbarView->size(), 1.0f);  // kept within the bar
    ui().clearPlayerLVShow(1);
    EXPECT_EQ(ui().LvbarView->size(), 0.0f);
}

TEST_F(HudControllerTest, TheCoordinateReadoutFollowsTheShip) {
    startQuietRun();
    ship().entity().setPosition({435.25f, -3.75f, 0});
    frames(1);
    // One decimal, with exact halves going to the even digit: 435.25 becomes 435.2 and -3.75
    // becomes -3.8. A zero decimal is dropped, so 440 has no point and 0.04 reads 0.
    EXPECT_EQ(textOf(ui().zuobiao), "x:435.2  y:-3.8");
    ship().entity().setPosition({440, 0.04f, 0});
    frames(1);
    EXPECT_EQ(textOf(ui().zuobiao), "x:440  y:0");
}

TEST_F(HudControllerTest, TheTaskPlanTicksOnlyItsTaskAndCloses) {
    startQuietRun();
    // Each row's first child is its tick mark, and a scale of 0 means not ticked.
    auto markScale = [this](int row) {
        return ui().topTaskView->child(row)->child(0)->localScale().x;
    };
    // Tasks count from 1 and rows from 0, so task 2 ticks row 1. The waits add up: fully open at
    // 0.65 s, ticked by 1.2 s, closed by 1.9 s.
    ui().UpdateTaskPlan(2);
    seconds(0.65f);
    EXPECT_NEAR(ui().topTaskView->localScale().x, 13.0f, 1e-3f);
    seconds(0.55f);
    EXPECT_EQ(markScale(0), 0.0f);
    EXPECT_NEAR(markScale(1), 0.4438767f, 1e-5f);
    EXPECT_EQ(markScale(2), 0.0f);
    EXPECT_EQ(ui().task2, ui().topTaskView->child(1)->child(0));
    seconds(0.7f);  // closed 1 s after it opened
    EXPECT_EQ(ui().topTaskView->localScale().x, 0.0f);

    // A number with no matching task still opens and closes the view, but ticks neither row 0 nor
    // row 2.
    ui().UpdateTaskPlan(7);
    seconds(0.65f);
    EXPECT_NEAR(ui().topTaskView->localScale().x, 13.0f, 1e-3f);
    seconds(1.2f);
    EXPECT_EQ(ui().topTaskView->localScale().x, 0.0f);
    EXPECT_EQ(markScale(0), 0.0f);
    EXPECT_EQ(markScale(2), 0.0f);
}

TEST_F(HudControllerTest, TheFireModeSwitchTurnsTheFireButtonOffAndOn) {
    startRun();
    auto image = [](sd::Component* c) { return c->entity().getComponent<sd::ui::Image>(); };
    auto label = [](sd::Component* c) {
        return c->entity().child(0)->getComponent<sd::ui::Text>();
    };
    auto icon = [this] { return ui().attButton->entity().child(0)->getComponent<sd::ui::Image>(); };

    // Bullets the ship has sent off so far (each hand-out from the pool starts one flight).
    auto shots = [this] {
        long n = 0;
        // These are running totals that do not go back down, so a check compares against a count
        // taken just before the press.
        for (sd::Entity* e : PoolManger::find(ship().bullet)->queue) n += e->activationCount();
        return n;
    };
    // Holds the fire button down for a frame: is the muzzle flash showing meanwhile?
    auto flashWhilePressed = [this] {
        const Vec2 at = centreOf(ui().attButton->entity());
        // The finger stays down for a whole frame so the flash can be read while it is held. The
        // frame after the release lets the ship stop firing before the next check.
        sd::InputInjector::touchDown(1, at);
        frames(1);
        const bool shown = ship().kaihuoEffect->activeSelf();
        sd::InputInjector::touchUp(1, at);
        frames(1);
        return shown;
    };
    const long before = shots();
    EXPECT_TRUE(flashWhilePressed());  // manual: the fire button fires
    EXPECT_EQ(shots(), before + 1);
    EXPECT_FALSE(ship().kaihuoEffect->activeSelf());

    tap(ui().att_auto_button->entity());
    EXPECT_TRUE(ship().isAutoBullet);
    EXPECT_FALSE(flashWhilePressed());  // disabled in automatic fire
    EXPECT_FALSE(ui().attButton->interactable());
    EXPECT_EQ(image(ui().attButton)->color(), sd::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(icon()->sprite().texture, ui().attSprites[1].texture);
    // The chosen mode is drawn as a white button with black text, the other one the reverse.
    EXPECT_EQ(image(ui().att_auto_button)->color(), sd::Color::white());
    EXPECT_EQ(label(ui().att_auto_button)->color(), sd::Color::black());
    EXPECT_EQ(image(ui().att_dianshe_button)->color(), sd::Color::black());
    EXPECT_EQ(label(ui().att_dianshe_button)->color(), sd::Color::white());

    tap(ui().att_dianshe_button->entity());
    EXPECT_FALSE(ship().isAutoBullet);
    EXPECT_TRUE(ui().attButton->interactable());
    EXPECT_EQ(image(ui().attButton)->color(), sd::Color::white());
    EXPECT_EQ(icon()->sprite().texture, ui().attSprites[0].texture);
    EXPECT_EQ(image(ui().att_dianshe_button)->color(), sd::Color::white());
    // Counted afresh, as automatic fire may have sent bullets off since the first count.
    const long manual = shots();
    EXPECT_TRUE(flashWhilePressed());
    EXPECT_EQ(shots(), manual + 1);
}

TEST_F(HudControllerTest, TheControlsGoWithTheHold) {
    startRun();
    sd::Entity* controls[] = {ui().fixedJoystick, &ui().attButton->entity(),
                              &ui().missButton->entity(), &ui().xianzhiButton->entity()};
    for (sd::Entity* e : controls) EXPECT_TRUE(e->activeSelf()) << e->name();
    // The controls and the ship's isMove change within the call itself, so no frame is run before
    // the checks.
    GameManger::instance->stopGame();
    for (sd::Entity* e : controls) EXPECT_FALSE(e->activeSelf()) << e->name();
    EXPECT_FALSE(ship().isMove);
    GameManger::instance->continceGame();
    for (sd::Entity* e : controls) EXPECT_TRUE(e->activeSelf()) << e->name();
    EXPECT_TRUE(ship().isMove);
}

TEST_F(HudControllerTest, TheSceneSwitchMovesTheCameraAndTheFrame) {
    startRun();
    seconds(0.7f);
    EXPECT_NEAR(sd::Camera::main()->orthographicSize(), UIManger::kSkyCameraSize, 1e-4f);
    // Set before the switch, because the hint on the spacewalk frame depends on it.
    GameManger::instance->isEndHelp = false;
    ui().ChangeSance(GameSance::PlayerSpace);
    seconds(0.85f);
    EXPECT_NEAR(sd::Camera::main()->orthographicSize(), 6.56f, 1e-4f);
    EXPECT_NEAR(ui().playerSanceUI->localScale().x, 1.77f, 1e-4f);
    EXPECT_TRUE(ui().playerSanceUI->child(0)->activeSelf());  // the hint, while isEndHelp is false
    shoot("hud_spacewalk_960x540");
    EXPECT_EQ(ui().skySanceUI->getComponent<sd::ui::Image>()->color().a, 0.0f);
    EXPECT_FALSE(ship().isMove);
    // View is a value the switch ignores: the frame keeps the scale it had for PlayerSpace.
    ui().ChangeSance(GameSance::View);  // nothing
    EXPECT_NEAR(ui().playerSanceUI->localScale().x, 1.77f, 1e-4f);
    ui().ChangeSance(GameSance::SkySpace);
    seconds(0.85f);
    EXPECT_NEAR(sd::Camera::main()->orthographicSize(), UIManger::kSkyCameraSize, 1e-4f);
    EXPECT_NEAR(ui().playerSanceUI->localScale().x, 5.798602f, 1e-4f);
    EXPECT_TRUE(ship().isMove);

    ui().changeSpaceManScane();
    EXPECT_TRUE(ui().spaceManScanceCollder->activeSelf());
    // An exact comparison: the collider is put at the ship's own position when the spacewalk
    // begins.
    EXPECT_EQ(ui().spaceManScanceCollder->position(), ship().entity().position());
    ui().changeSkyScane();
    EXPECT_FALSE(ui().spaceManScanceCollder->activeSelf());
}

TEST_F(HudControllerTest, TheMenuButtonPausesAndResumesAndIsDeadOnceTheRunIsOver) {
    startRun();
    sd::Entity& menu = ui().menuButton->entity();
    tap(menu);
    EXPECT_TRUE(ui().isStopView);
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().stopView->activeSelf());
    EXPECT_FALSE(ui().fixedJoystick->activeSelf());
    seconds(0.3f);
    shoot("hud_pause_960x540");
    tap(menu);  // the menu button stays above the pause view
    // The pause state and the hold end at the tap, while the view stays active for another second
    // to play its closing animation. Code that asks whether the run is paused must therefore read
    // isStopView and not the view's active state.
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(held());
    EXPECT_TRUE(ui().stopView->activeSelf());  // closing for 1 s
    EXPECT_TRUE(ui().stopViewAnim->getBool("close"));
    seconds(1.05f);
    EXPECT_FALSE(ui().stopView->activeSelf());

    // Once the dead view is up, the same tap must neither set the pause state nor open the view.
    ui().showDeadView();
    tap(menu);
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(ui().stopView->activeSelf());
}

TEST_F(HudControllerTest, APauseReopenedWhileClosingStaysOpen) {
    startRun();
    sd::Entity& menu = ui().menuButton->entity();
    tap(menu);
    tap(menu);
    seconds(0.5f);
    tap(menu);
    // The first closing would have switched the view off 1 s after the second tap. This wait ends
    // 1.5 s after it, so a leftover timer would show up as an inactive view.
    seconds(1.0f);
    EXPECT_TRUE(ui().isStopView);
    EXPECT_TRUE(ui().stopView->activeSelf());
    EXPECT_TRUE(held());
}

TEST_F(HudControllerTest, LosingFocusPausesTheRunAsTheMenuButtonWould) {
    startRun();
    appEvent(sd::AppEventType::FocusLost);
    EXPECT_TRUE(ui().isStopView);
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().stopView->activeSelf());
    appEvent(sd::AppEventType::FocusGained);
    seconds(2.0f);
    EXPECT_TRUE(ui().isStopView);  // the player resumes, not the window
    EXPECT_TRUE(held());
    // A second event while paused must leave the pause alone, which is why one tap is enough to
    // resume below.
    appEvent(sd::AppEventType::WillEnterBackground);
    EXPECT_TRUE(ui().isStopView);  // already paused: no toggle
    tap(ui().menuButton->entity());
    EXPECT_FALSE(held());

    // The app going to the background does the same; a run that is over stays as it is.
    appEvent(sd::AppEventType::WillEnterBackground);
    EXPECT_TRUE(ui().isStopView);
    tap(ui().menuButton->entity());
    // Waits out the 1 s closing, so that an active view at the end could only come from the new
    // event.
    seconds(1.1f);
    ui().showDeadView();
    appEvent(sd::AppEventType::FocusLost);
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(ui().stopView->activeSelf());
}

// The cards and the pause both need the run held, and they can end in either order. The first half
// lets the cards finish first, the second half the pause; the run may move only when neither is
// left.
TEST_F(HudControllerTest, APauseDuringTheCardsKeepsTheRunHeldUntilBothAreDone) {
    startRun();
    ui().showBufView();
    seconds(0.8f);
    tap(*ui().buffCard1);
    appEvent(sd::AppEventType::FocusLost);  // a call comes in during the install
    // Checked on every frame, since a release lasting a single frame between the two would be
    // missed by a check at the end.
    for (int i = 0; i < 102; ++i) {         // 1.7 s: the run never moves, the controls stay away
        frames(1);
        ASSERT_TRUE(held()) << "frame " << i;
        ASSERT_FALSE(ui().fixedJoystick->activeSelf()) << "frame " << i;
    }
    EXPECT_FALSE(ui().buffView->activeSelf());  // the install finished behind the pause
    EXPECT_TRUE(held());
    EXPECT_TRUE(ui().stopView->activeSelf());
    // The cards are already done, so ending the pause is what frees the run.
    tap(ui().menuButton->entity());
    EXPECT_FALSE(held());

    // Paused while the cards wait: closing the pause leaves the cards in charge.
    ui().showBufView();
    seconds(0.8f);
    tap(ui().menuButton->entity());
    EXPECT_TRUE(ui().isStopView);
    tap(ui().menuButton->entity());
    // Here the cards are still waiting for a choice, so the same tap leaves the run held and the
    // joystick hidden.
    EXPECT_TRUE(held());
    EXPECT_FALSE(ui().fixedJoystick->activeSelf());
    seconds(1.1f);
    // Checked after the pause view's 1 s closing, which must not take away the background that the
    // cards also use.
    EXPECT_TRUE(ui().screenBackground_break->activeSelf());  // still behind the cards
    tap(*ui().buffCard2);
    // Long enough for the chosen card's install to finish, and only then is the run released.
    seconds(1.7f);
    EXPECT_FALSE(held());
}

TEST_F(HudControllerTest, ThePauseKeepsTheRunHeldWhenSomethingElseReleasesIt) {
    startRun();
    tap(ui().menuButton->entity());
    GameManger::instance->continceGame();  // e.g. the run flow ending a warp
    // The hold is checked a frame after the release, which gives the pause that frame to take it
    // back.
    frames(1);
    EXPECT_TRUE(held());
    tap(ui().menuButton->entity());
    EXPECT_FALSE(held());
}

}  // namespace
