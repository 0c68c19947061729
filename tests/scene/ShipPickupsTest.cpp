// Pickups and attachments in the real game scene: the coin's flight and its one experience
// point, the hit-point drop that waits to be touched, the afterimage's drift and the escort
// gear's orbit; the buff switches the ship shows.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/hud/NumberText.h"
#include "game/hud/UIManger.h"
#include "game/ship/DropObject.h"
#include "game/ship/HPdropEntity.h"
#include "game/ship/PlayerGear.h"
#include "game/ship/canying.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Entity;
using sd::Vec3;

class ShipPickupsTest : public sd::test::ShipSceneTest {};

TEST_F(ShipPickupsTest, ACoinFarAwayFliesInAtFifteenAndGivesOnePoint) {
    startRun();
    const Vec3 at = ship().position() + Vec3{12, 0, 0};
    Entity* coin = PoolManger::Release(PoolType::Coin, at);
    ASSERT_NE(coin, nullptr);
    const int coins = gm().partCoin;
    frames(1);  // its first frame finds the ship
    const Vec3 p0 = coin->position();
    frames(6);
    EXPECT_NEAR(Vec3::distance(coin->position(), p0), 15.0f * 6 / 60, 1e-3f);
    seconds(1.0f);  // arrived and collected
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(pm().exp, 1);
    EXPECT_EQ(gm().partCoin, coins + 1);
    seconds(0.5f);
    EXPECT_EQ(pm().exp, 1);  // exactly once
}

TEST_F(ShipPickupsTest, AHitPointDropWaitsToBeTouchedAndHealsOneHalfASecondLater) {
    startRun();
    const Vec3 at = ship().position() + Vec3{5, 0, 0};
    Entity* drop = PoolManger::Release(PoolType::HPdropObject, at);
    ASSERT_NE(drop, nullptr);
    seconds(1.0f);
    EXPECT_EQ(drop->position(), at);  // not attracted from afar

    const float full = pm().maxHP;
    ASSERT_EQ(pm().HP, full);
    ship().setPosition(at);  // the ship flies over it
    frames(2);
    EXPECT_TRUE(drop->getComponent<HPdropEntity>()->zz);
    EXPECT_TRUE(drop->activeSelf());
    seconds(0.3f);
    EXPECT_TRUE(drop->activeSelf());
    seconds(0.3f);  // 0.5 s after the touch: consumed, healing stops at the maximum
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_EQ(pm().HP, full);
    EXPECT_EQ(UIManger::instance->HpText->text(), NumberText::shortest(full));

    // Handed out again, it waits again.
    ship().setPosition(at + Vec3{0, -8, 0});
    frames(2);
    Entity* again = drop;  // as its pool hands it out once more
    again->setActive(true);
    again->setPosition(at);
    pm().HP = full - 2;
    seconds(1.0f);
    EXPECT_EQ(again->position(), at);
    ship().setPosition(at);
    seconds(0.7f);
    EXPECT_EQ(pm().HP, full - 1);  // one per drop
}

TEST_F(ShipPickupsTest, AnAfterimageKeepsTheDriftSpeedItWasLastGiven) {
    startRun();
    Entity* e = PoolManger::Release(pm().canying);
    auto* image = e->getComponent<canying>();
    image->startThis(ship(), 2.3f);
    seconds(0.2f);
    EXPECT_FALSE(e->activeSelf());  // gone after 0.15 s
    e->setActive(true);
    const Vec3 start = ship().position();
    image->startThis(ship());
    frames(6);
    EXPECT_FLOAT_EQ(image->speed, 2.3f);
    EXPECT_NEAR(Vec3::distance(e->position(), start), 2.3f * 6 / 60, 1e-4f);
    EXPECT_LT(e->position().y, start.y);  // behind a ship whose nose points up
}

TEST_F(ShipPickupsTest, TheEscortGearCirclesTheShipAtItsRate) {
    startRun();
    pm().openGear();
    Entity& gear = *pm().Gear;
    ASSERT_TRUE(gear.activeSelf());
    seconds(1.0f);  // the gear rides on the ship: let the ship settle into its rest size
    const float angle0 = gear.eulerAngles().z;
    const float r0 = Vec3::distance(gear.position(), ship().position());
    const sd::Vec2 d0 = (gear.position() - ship().position()).xy();
    frames(30);
    const sd::Vec2 d1 = (gear.position() - ship().position()).xy();
    const float turned = sd::math::deltaAngle(sd::math::angleOf(d0), sd::math::angleOf(d1));
    const float spped = gear.getComponent<PlayerGear>()->spped;
    EXPECT_NEAR(turned, sd::math::wrapAngle(spped * 0.5f), 0.5f);
    EXPECT_NEAR(Vec3::distance(gear.position(), ship().position()), r0, 1e-3f);
    EXPECT_NEAR(sd::math::deltaAngle(angle0, gear.eulerAngles().z),
                sd::math::wrapAngle(spped * 0.5f), 0.5f);
}

TEST_F(ShipPickupsTest, TheBuffSwitchesShowTheirParts) {
    startRun();
    EXPECT_FALSE(pm().HitSpriteRenderer->entity().activeSelf());
    pm().AddHit();
    EXPECT_TRUE(pm().HitSpriteRenderer->entity().activeSelf());
    pm().openIronBody();
    pm().openSuckBoold();
    EXPECT_TRUE(pm().isExistIronBody);
    EXPECT_TRUE(pm().isExistSuckBoold);

    pm().changeBig();
    seconds(1.1f);
    EXPECT_FLOAT_EQ(pm().initLocalScale.x, pm().tuning().bigScale);
    seconds(1.0f);  // and at rest it settles 0.15 under its new size
    EXPECT_NEAR(ship().localScale().x, pm().tuning().bigScale - pm().tuning().restShrink, 0.02f);
    pm().changeSmall();
    seconds(1.1f);
    EXPECT_EQ(pm().initLocalScale, (Vec3{0.5f, 0.5f, 1.6f}));

    // The astronaut steps out and back in.
    pm().OutSpaceShip();
    EXPECT_TRUE(pm().spaceMan->activeSelf());
    EXPECT_FALSE(pm().zuliJiance->activeSelf());
    pm().InSpaceShip();
    EXPECT_FALSE(pm().spaceMan->activeSelf());
    EXPECT_TRUE(pm().zuliJiance->activeSelf());
}

TEST_F(ShipPickupsTest, TheTipOverTheShipIsTypedAndCleared) {
    startRun();
    pm().setTipIcon("信号源", 0.6f, false);
    seconds(0.3f);
    const std::string half = pm().tipText->text();
    EXPECT_FALSE(half.empty());
    EXPECT_NE(half, "信号源");
    seconds(0.4f);
    EXPECT_EQ(pm().tipText->text(), "信号源");
    pm().closeStartIcon();
    EXPECT_EQ(pm().tipText->text(), "");

    // Looped: typed again fifteen times, then it stays whole.
    pm().setTipIcon("...", 0.2f, true);
    seconds(0.3f);
    EXPECT_NE(pm().tipText->text(), "...");  // the second pass has begun again
    seconds(3.0f);
    EXPECT_EQ(pm().tipText->text(), "...");
    EXPECT_EQ(sd::Tweens::count(pm().tipText->entity()), 0);
}

TEST_F(ShipPickupsTest, TheSpaceWalkParksTheShipsBodyAndTheFlightFreesIt) {
    startRun();
    auto* body = ship().getComponent<sd::RigidBody>();
    ASSERT_NE(body, nullptr);
    gm().ChangeSance();  // out on the space walk
    EXPECT_EQ(body->bodyType(), sd::BodyType::Static);
    gm().ChangeSance();  // back in the ship
    EXPECT_EQ(body->bodyType(), sd::BodyType::Dynamic);
}

TEST_F(ShipPickupsTest, TheWarpLocksTheShipAndLetsItGo) {
    startRun();
    Entity& device = scene().createEntity("跃迁装置替身");
    device.setPosition({440, 6, 0});
    ship().setEulerAngles({0, 0, 70});
    pm().jump(device);
    EXPECT_FALSE(pm().isMove);
    EXPECT_TRUE(pm().isFrozen());
    EXPECT_EQ(ship().position(), device.position());
    seconds(0.3f);
    EXPECT_NEAR(ship().eulerAngles().z, 0.0f, 1e-3f);
    pm().closeJump();
    EXPECT_TRUE(pm().isMove);
    EXPECT_FALSE(pm().isFrozen());
}

}  // namespace
