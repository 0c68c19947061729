// The ship's contacts in the real game scene: meteorites and patches bump it, stars drag it,
// and the tutorial's two markers each start their part of the tutorial once.
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/hud/ScreenBorder.h"
#include "game/narrative/AiRobot.h"
#include "game/waves/EnemyManger.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Entity;
using sd::Vec3;

// Contacts are reported by physics steps, so the cases place things by hand and run a few frames
// before they look at the result.
class ShipContactsTest : public sd::test::ShipSceneTest {
protected:
    /// Where the pool of a kind has objects out, in hand-out order.
    std::vector<Vec3> placed(PoolType type) {
        // The pool's queue can also hold inactive objects, so only the active ones count as out.
        std::vector<Vec3> out;
        for (Entity* e : PoolManger::find(PoolManger::templateOf(type))->queue)
            if (e->activeSelf()) out.push_back(e->position());
        return out;
    }
    // The tag doubles as the entity's name. With trigger false the circle is solid and pushes the
    // ship; with true it only senses the overlap.
    Entity& mapPiece(const char* tag, Vec3 at, bool trigger) {
        Entity& e = scene().createEntity(tag);
        e.setTag(tag);
        e.setPosition(at);
        e.addComponent<sd::CircleCollider>(0.8f).setIsTrigger(trigger);
        return e;
    }
};

TEST_F(ShipContactsTest, MeteoritesAndPatchesBumpTheShipAndShakeTheBorder) {
    for (const char* tag : {"yunshi", "patch"}) {
        SCOPED_TRACE(tag);
        startRun();
        // The centre sits 1 unit above the ship and the radius is 0.8, so the solid circle presses
        // on the hull from above and the ship can only give way downwards.
        mapPiece(tag, ship().position() + Vec3{0, 1.0f, 0}, false);
        seconds(0.1f);
        EXPECT_GE(UIManger::instance->screenBorder->effects[static_cast<int>(BorderEffectType::Sharke)], 1);
        // Both tags shake the border, but only the meteorite sets isBounch.
        EXPECT_EQ(pm().isBounch, std::string(tag) == "yunshi");
        EXPECT_LT(ship().position().y, -0.05f);  // pushed out, down and away
        // The second tag needs a fresh scene, without the first piece or its shake count.
        sd::SceneManager::unloadAll();
    }
}

TEST_F(ShipContactsTest, AStarDragsTheShipWhileItsSensorIsInside) {
    startRun();
    EXPECT_FLOAT_EQ(pm().maxAcceleration, 5.0f);
    Entity& star = mapPiece("star", ship().position() + Vec3{0.3f, 0, 0}, true);
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s to report the
    // sensor.
    frames(3);
    EXPECT_FLOAT_EQ(pm().maxAcceleration, 1.8f);
    star.setPosition(ship().position() + Vec3{8, 0, 0});
    frames(3);
    // Leaving sets 7.4; it does not bring back the 5 the run started with.
    EXPECT_FLOAT_EQ(pm().maxAcceleration, 7.4f);
}

TEST_F(ShipContactsTest, TheTutorialMarkersSpawnTheirEnemiesAndTheBossOnce) {
    startRun(false);
    ASSERT_NEAR(ship().position().x, PlayerManger::kTutorialColumnX, 1e-4f);
    Entity* first = scene().find("新教程");
    Entity* second = scene().find("新教程2");
    ASSERT_TRUE(first && second);

    ship().setPosition(first->position());
    frames(3);
    EnemyManger& enemies = *EnemyManger::instance;
    const std::vector<Vec3> spawned = placed(PoolType::HelpEnemy);
    // Stops the test here on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(spawned.size(), 3u);
    // Hand-out order matches the marker's child order, so enemy i stands exactly on child i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spawned[static_cast<size_t>(i)], first->child(i)->position());
    EXPECT_EQ(enemies.leaveEmeny, 3);
    EXPECT_EQ(TipDialog::instance->lastText, "剩余敌人：3");
    EXPECT_EQ(TipDialog::instance->lastType, TipDialogType::EnemyTip);
    EXPECT_TRUE(pm().suo);

    // Out and in again: nothing more.
    ship().setPosition(first->position() + Vec3{0, -4, 0});
    // The ship has to be seen outside first, or coming back would not be a new contact.
    frames(3);
    ship().setPosition(first->position());
    frames(3);
    EXPECT_EQ(placed(PoolType::HelpEnemy).size(), 3u);

    ship().setPosition(second->position());
    frames(3);
    const std::vector<Vec3> boss = placed(PoolType::HelpBoss);
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(boss[0], second->child(0)->position());
    EXPECT_TRUE(gm().isHelpBoss);
    ASSERT_FALSE(AiRobot::instance->lastChat.empty());
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "更强大的敌人即将来袭");

    // Setting the run going first means the hold checked below must come from the explanation.
    gm().continceGame();
    seconds(1.1f);  // a second later the restriction is explained and the run held for it
    EXPECT_TRUE(gm().isStopGame);
    // The two new lines replace the boss warning; they are not added after it.
    ASSERT_EQ(AiRobot::instance->lastChat.size(), 2u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "空间限制装备已准备完毕");
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "点击使用");
    EXPECT_TRUE(UIManger::instance->helpSance->activeSelf());
}

}  // namespace
