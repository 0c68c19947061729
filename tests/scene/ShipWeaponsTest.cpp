// The ship's weapons and bullets in the real game scene: every weapon by hand and
// automatically, the big gun's cool-down, the hold, the aimed standard bullet, the tail gun,
// scales and scheduled ends, enemy bullets, and the controls that fire.
#include <cmath>
#include <string>

#include "content/templates/ShipData.h"
#include "engine/core/Math.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Key.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/GameData.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Entity;
using sd::InputInjector;
using sd::Key;
using sd::Vec3;

const char* kindName(BulletType k) {
    return content::bulletData().name(k).c_str();
}

class ShipWeaponsTest : public sd::test::ShipSceneTest {
protected:
    /// Screen centre of a control of the ship's canvas.
    sd::Vec2 screenCentre(const char* name) {
        Entity* e = scene().find(name);
        EXPECT_NE(e, nullptr) << name;
        const auto c = sd::ui::RectTransform::of(*e)->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    BulletManger& only() {
        auto f = flying();
        EXPECT_EQ(f.size(), 1u);
        return *f.front();
    }
};

TEST_F(ShipWeaponsTest, EveryWeaponByHandFiresItsVolley) {
    struct Case {
        BulletType kind;
        int bullets;
    };
    const Case cases[] = {
        {BulletType::player, 1},           {BulletType::player_sandan, 2},
        {BulletType::player_chongfeng, 1}, {BulletType::player_weidan, 2},
        {BulletType::player_rifle, 1},     {BulletType::player_bobo, 1},
        {BulletType::player_big, 1},       {BulletType::emeny, 0},
        {BulletType::emeny_paotai, 0},
    };
    startRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        PoolManger::ClearAll(pm().bullet);
        pm().isAtt = false;
        pm().playerBulletType = c.kind;
        pm().AttBullet();
        const auto f = flying();
        ASSERT_EQ(static_cast<int>(f.size()), c.bullets);
        for (BulletManger* b : f) EXPECT_EQ(b->bulletType, c.kind);
    }
}

TEST_F(ShipWeaponsTest, VolleysLeaveTheirMuzzlesInTheirDirections) {
    startRun();
    const float ship = pm().nowspeed;
    ASSERT_FLOAT_EQ(ship, 0.0f);

    pm().playerBulletType = BulletType::player_sandan;  // up plus each offset, in world axes
    pm().AttBullet();
    auto f = flying();
    ASSERT_EQ(f.size(), 2u);
    const float run = f[0]->settings(BulletType::player_sandan).runSpeed;
    EXPECT_NEAR(f[0]->velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(f[0]->velocity.y, 0.65f * run, 1e-4f);
    EXPECT_NEAR(f[1]->velocity.x, -0.35f * run, 1e-4f);
    EXPECT_NEAR(f[1]->velocity.y, run, 1e-4f);
    EXPECT_EQ(f[0]->entity().position(), pm().createBulletPoint->position());

    // The tail gun: one forward from the nose, one backwards from the tail.
    PoolManger::ClearAll(pm().bullet);
    pm().playerBulletType = BulletType::player_weidan;
    pm().AttBullet();
    f = flying();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_GT(f[0]->velocity.y, 0.0f);
    EXPECT_LT(f[1]->velocity.y, 0.0f);
    EXPECT_EQ(f[1]->entity().position(), pm().createBulletWeibuPoint->position());
    frames(6);
    EXPECT_LT(f[1]->entity().position().y, pm().createBulletWeibuPoint->position().y);

    // The wave gun ignores its offset and leaves from the special muzzle.
    PoolManger::ClearAll(pm().bullet);
    pm().playerBulletType = BulletType::player_bobo;
    pm().AttBullet();
    BulletManger& wave = only();
    EXPECT_NEAR(wave.velocity.x, 0.0f, 1e-5f);
    EXPECT_EQ(wave.entity().position(), pm().specialCreateBulletPoint->position());
}

TEST_F(ShipWeaponsTest, AutomaticFireKeepsItsIntervalsAndSingleVolleyWeaponsFireOnce) {
    struct Case {
        BulletType kind;
        int bulletsInOneSecond;
    };
    const Case cases[] = {
        {BulletType::player, 4},           {BulletType::player_sandan, 6},
        {BulletType::player_chongfeng, 4}, {BulletType::player_weidan, 8},
        {BulletType::player_rifle, 1},     {BulletType::player_bobo, 1},
        {BulletType::player_big, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        startRun();
        pm().playerBulletType = c.kind;
        const int before = flightsStarted();
        pm().openAutoBullet();  // 0, 0.3, 0.6, 0.9 s (scatter: 0, 0.45, 0.9 s)
        seconds(1.0f);
        EXPECT_EQ(flightsStarted() - before, c.bulletsInOneSecond);
        EXPECT_TRUE(pm().isAutoBullet);
        pm().closeAutoBullet();
        const int stopped = flightsStarted();
        seconds(1.0f);
        EXPECT_EQ(flightsStarted(), stopped);
        sd::SceneManager::unloadAll();
    }
}

TEST_F(ShipWeaponsTest, AWeaponChangeKeepsThePatternAndChangesTheBullets) {
    startRun();
    pm().openAutoBullet();
    seconds(0.1f);
    pm().playerBulletType = BulletType::player_sandan;
    PoolManger::ClearAll(pm().bullet);
    const int before = flightsStarted();
    seconds(0.55f);  // volleys at 0.3 and 0.6 s: one scatter bullet each
    EXPECT_EQ(flightsStarted() - before, 2);
    for (BulletManger* b : flying()) EXPECT_EQ(b->bulletType, BulletType::player_sandan);
}

TEST_F(ShipWeaponsTest, SwitchingAutomaticFireOffStopsItWhateverStartedIt) {
    startRun();
    pm().openAutoBullet();
    InputInjector::tapKey(Key::J);  // the J key in automatic mode starts the routine afresh
    frames(1);
    InputInjector::tapKey(Key::J);
    frames(1);
    pm().closeAutoBullet();
    const int stopped = flightsStarted();
    seconds(1.0f);
    EXPECT_EQ(flightsStarted(), stopped);
}

TEST_F(ShipWeaponsTest, TheBigGunFiresAtMostOncePerCoolDown) {
    startRun();
    pm().playerBulletType = BulletType::player_big;
    const int before = flightsStarted();
    pm().AttBullet();
    seconds(0.2f);
    pm().AttBullet();  // within 0.4 s: nothing
    EXPECT_EQ(flightsStarted() - before, 1);
    EXPECT_TRUE(pm().isAtt);
    seconds(0.25f);  // 0.45 s: cooled down
    EXPECT_FALSE(pm().isAtt);
    pm().AttBullet();
    EXPECT_EQ(flightsStarted() - before, 2);
}


TEST_F(ShipWeaponsTest, TheWeaponTableAloneDecidesVolleysIntervalsAndCoolDowns) {
    // A designer's table: the rifle fires three bullets from the tail every 0.25 s in
    // automatic mode and cools down for 0.6 s; the standard gun is left out.
    Weapon rifle;
    rifle.bulletType = BulletType::player_rifle;
    rifle.volley = {{Muzzle::tail, {}}, {Muzzle::tail, {}}, {Muzzle::tail, {}}};
    rifle.autoInterval = 0.25f;
    startRun();
    pm().setWeapons(WeaponTable({rifle}));

    pm().playerBulletType = BulletType::player;  // not in the table: nothing leaves
    pm().AttBullet();
    EXPECT_TRUE(flying().empty());

    pm().playerBulletType = BulletType::player_rifle;
    const int before = flightsStarted();
    pm().openAutoBullet();  // 0, 0.25, 0.5, 0.75 s
    ASSERT_EQ(flying().size(), 3u);
    for (BulletManger* b : flying())
        EXPECT_EQ(b->entity().position(), pm().createBulletWeibuPoint->position());
    seconds(0.9f);
    EXPECT_EQ(flightsStarted() - before, 12);
    pm().closeAutoBullet();

    rifle.autoInterval.reset();
    rifle.cooldown = 0.6f;
    pm().setWeapons(WeaponTable({rifle}));
    PoolManger::ClearAll(pm().bullet);
    const int byHand = flightsStarted();
    pm().AttBullet();
    seconds(0.5f);
    pm().AttBullet();  // within its 0.6 s
    EXPECT_EQ(flightsStarted() - byHand, 3);
    seconds(0.2f);
    pm().AttBullet();
    EXPECT_EQ(flightsStarted() - byHand, 6);
}
TEST_F(ShipWeaponsTest, HeldBulletsStandStillWhileTheirLifetimesRun) {
    startRun();
    pm().AttBullet();
    BulletManger& b = only();
    gm().stopGame();
    const Vec3 at = b.entity().position();
    const Vec3 v = b.velocity;
    seconds(1.0f);
    EXPECT_EQ(b.entity().position(), at);
    EXPECT_EQ(b.velocity, v);  // no drag either
    seconds(0.55f);            // 1.55 s: the standard bullet's lifetime is over
    EXPECT_FALSE(b.entity().activeSelf());

    gm().continceGame();  // running again: drag slows it by 0.1 per second
    pm().AttBullet();
    BulletManger& c = only();
    const float speed = c.velocity.length();
    seconds(1.0f);
    EXPECT_NEAR(c.velocity.length(), speed - 0.1f, 0.005f);
}

TEST_F(ShipWeaponsTest, TheStandardBulletSteersAtItsOwnSpeedThenFliesStraightForGood) {
    startRun();
    InputInjector::keyDown(Key::W);  // the ship moves: its speed must not join the aimed flight
    seconds(0.5f);
    ASSERT_GT(pm().nowspeed, 1.0f);
    const Vec3 s = ship().position();
    sd::test::HitProbe& enemy = enemyAt(s + Vec3{4, 6, 0});
    frames(2);  // the aiming range reports it
    pm().AttBullet();
    BulletManger& b = only();
    const float run = b.settings(BulletType::player).runSpeed;
    frames(1);
    const Vec3 p0 = b.entity().position();
    frames(1);
    const Vec3 step = b.entity().position() - p0;
    const Vec3 toEnemy = enemy.entity().position() - ship().position();
    EXPECT_NEAR(step.length(), run / 60.0f, 1e-3f);
    EXPECT_NEAR(b.entity().eulerAngles().z, sd::math::angleOf(toEnemy.xy()), 0.5f);
    EXPECT_EQ(b.entity().getComponent<sd::SpriteRenderer>()->sprite().name,
              b.autoActackSprite.name);
    seconds(0.6f);  // it meets the enemy: the flight ends with one hit at the ship's attack
    EXPECT_FALSE(b.entity().activeSelf());
    EXPECT_EQ(enemy.hits, (std::vector<int>{1}));

    // With the range empty the next bullet flies along its start and never steers again.
    enemy.entity().setActive(false);
    frames(2);
    InputInjector::keyUp(Key::W);
    seconds(1.0f);
    pm().AttBullet();
    BulletManger& c = only();
    frames(2);
    EXPECT_TRUE(c.isCloseActack);
    enemy.entity().setPosition(ship().position() + Vec3{3, 2, 0});
    enemy.entity().setActive(true);
    frames(5);
    EXPECT_NEAR(c.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.entity().eulerAngles().z, 0.0f, 1e-5f);
}

TEST_F(ShipWeaponsTest, EveryEndOfAFlightGivesTheScaleBack) {
    startRun();
    pm().playerBulletType = BulletType::player_big;
    pm().AttBullet();
    BulletManger& b = only();
    const float zoom = b.settings(BulletType::player_big).zoomSize;
    EXPECT_FLOAT_EQ(b.entity().localScale().x, zoom);
    seconds(b.settings(BulletType::player_big).destoryTime + 0.1f);
    EXPECT_FALSE(b.entity().activeSelf());
    EXPECT_FLOAT_EQ(b.entity().localScale().x, 1.0f);

    // Ended by a hit, the same.
    sd::test::HitProbe& enemy = enemyAt(ship().position() + Vec3{0, 2.5f, 0});
    frames(2);
    pm().AttBullet();
    BulletManger& c = only();
    seconds(0.6f);
    EXPECT_FALSE(c.entity().activeSelf());
    EXPECT_EQ(enemy.hits.size(), 1u);
    EXPECT_FLOAT_EQ(c.entity().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(c.entity().localScale().y, 1.0f);
}

TEST_F(ShipWeaponsTest, AHitEndsTheFlightAndItsScheduledEndNeverReachesTheNextFlight) {
    startRun();
    sd::test::HitProbe& enemy = enemyAt(ship().position() + Vec3{0, 2, 0});
    frames(2);
    pm().AttBullet();
    BulletManger& b = only();
    seconds(0.3f);
    ASSERT_FALSE(b.entity().activeSelf());  // hit
    enemy.entity().setActive(false);

    // The pool hands the same bullet out again.
    b.entity().setActive(true);
    b.startThis(*pm().createBulletPoint, BulletType::player);
    seconds(1.4f);  // past the first flight's end (1.5 s after its start)
    EXPECT_TRUE(b.entity().activeSelf());
    seconds(0.2f);  // 1.6 s into this flight: its own end
    EXPECT_FALSE(b.entity().activeSelf());
}

TEST_F(ShipWeaponsTest, EnemyBulletsHurtTheShipOnlyAfterTheTutorialAndSpareEnemies) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone ? "after the tutorial" : "in the tutorial");
        startRun(tutorialDone);
        const float hp = pm().HP;
        Entity& gun = scene().createEntity("炮口");
        gun.setPosition(ship().position());
        Entity* e = PoolManger::Release(pm().bullet);
        auto* b = e->getComponent<BulletManger>();
        b->startThis(gun, Vec3{}, BulletType::emeny);
        frames(3);
        EXPECT_FALSE(e->activeSelf());  // it vanishes on the ship either way
        EXPECT_EQ(pm().HP, tutorialDone ? hp - 1 : hp);
        sd::SceneManager::unloadAll();
    }
    // Shots of either enemy kind pass through enemies: no hit, no end of flight.
    startRun();
    sd::test::HitProbe& enemy = enemyAt(ship().position() + Vec3{6, 0, 0});
    Entity& gun = scene().createEntity("炮口");
    gun.setPosition(enemy.entity().position());
    gm().stopGame();  // keep them on the enemy
    for (BulletType kind : {BulletType::emeny, BulletType::emeny_paotai}) {
        Entity* e = PoolManger::Release(pm().bullet);
        e->getComponent<BulletManger>()->startThis(gun, kind);
    }
    frames(4);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_EQ(flying().size(), 2u);
}

TEST_F(ShipWeaponsTest, TheFireButtonTheKeysAndTheGamepadFire) {
    startRun();
    Entity& flash = *pm().kaihuoEffect;
    const sd::Vec2 fire = screenCentre("attButton");
    int before = flightsStarted();
    InputInjector::touchDown(1, fire);
    frames(1);
    EXPECT_EQ(flightsStarted() - before, 1);
    EXPECT_TRUE(flash.activeSelf());
    InputInjector::touchUp(1, fire);
    frames(1);
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_EQ(flightsStarted() - before, 1);

    // J fires on press and again on release; so does the gamepad's first button.
    before = flightsStarted();
    InputInjector::keyDown(Key::J);
    frames(1);
    InputInjector::keyUp(Key::J);
    frames(1);
    EXPECT_EQ(flightsStarted() - before, 2);
    InputInjector::gamepadButton(0, true);
    frames(1);
    InputInjector::gamepadButton(0, false);
    frames(1);
    EXPECT_EQ(flightsStarted() - before, 4);

    // The dash button, K and the gamepad's second button dash.
    const sd::Vec2 dash = screenCentre("missButton");
    InputInjector::tap(1, dash);
    frames(1);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);
    seconds(0.4f);
    InputInjector::gamepadButton(1, true);
    frames(1);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);
    InputInjector::gamepadButton(1, false);
}

TEST_F(ShipWeaponsTest, TheOnScreenJoystickSteersTheShip) {
    startRun();
    const sd::Vec2 centre = screenCentre("Fixed Joystick");
    const auto c = sd::ui::RectTransform::of(*scene().find("Fixed Joystick"))->worldCorners();
    const float radius = (c[2].x - c[0].x) * 0.5f;
    InputInjector::touchDown(2, centre);
    frames(1);
    InputInjector::touchMove(2, centre + sd::Vec2{radius, -radius});  // up and right
    seconds(1.0f);
    EXPECT_GT(pm().velocity.x, 2.0f);
    EXPECT_GT(pm().velocity.y, 2.0f);
    EXPECT_NEAR(ship().eulerAngles().z, -45.0f, 1.0f);
    InputInjector::touchUp(2, centre);
    frames(1);
    pm().clearJoy();
    EXPECT_FALSE(pm().isMove);
    EXPECT_EQ(pm().joy_x, 0.0f);
}

}  // namespace
