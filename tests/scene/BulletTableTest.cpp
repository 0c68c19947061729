// The bullet table alone decides whose a bullet is, how it leaves the muzzle and how a volley
// sounds: a table with some rows changed is built into the real bullet and fired in the real
// game scene, by the ship and by stand-in guns.
#include <memory>
#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "content/templates/ShipData.h"
#include "content/templates/ShipTemplates.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Key.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"
#include "engine/scene/EntityTemplate.h"
#include "game/flow/Pool.h"
#include "game/flow/RunEvents.h"
#include "game/flow/RunState.h"
#include "game/ship/AudioManger.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Entity;
using sd::Vec3;

struct Change {
    const char* kind;
    const char* key;
    sd::Json value;
};

// The shipped table with some keys of some rows replaced, read as the game reads it.
content::BulletData tableWith(const std::vector<Change>& changes) {
    sd::Json doc = content::loadData("bullets.json").json();
    sd::Json& rows = doc["bulletTypeSprites"];
    for (const Change& c : changes)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i]["bulletType"].asString() == c.kind) rows[i][c.key] = c.value;
    return content::parseBulletData(sd::JsonReader(doc, "bullets.json"));
}

// What the test's bullet template builds its kinds from.
content::BulletData& testTable() {
    static content::BulletData table;
    return table;
}

const sd::EntityTemplate& testBullet() {
    if (const sd::EntityTemplate* t = sd::TemplateRegistry::find("test.bulletTable")) return *t;
    return sd::TemplateRegistry::add("test.bulletTable", [](sd::Scene& s) -> Entity& {
        return content::buildBullet(s, testTable());
    });
}

class BulletTableTest : public sd::test::ShipSceneTest {
protected:
    // A silent device that keeps what was played, so the shots can be told apart.
    void SetUp() override {
        ShipSceneTest::SetUp();
        sd::Audio::useBackend(std::make_unique<sd::NullAudioBackend>());
    }
    void TearDown() override {
        PoolManger::dictionary.erase(&testBullet());
        ShipSceneTest::TearDown();
        sd::Audio::shutdown();
    }

    /// From now on the ship's volleys (and `shot`) take bullets built from `table`.
    void useTable(const content::BulletData& table) {
        testTable() = table;
        pool_ = std::make_unique<Pool>(&testBullet(), 4);
        pool_->Initialize(&scene().createEntity("试验子弹池"));
        PoolManger::dictionary[&testBullet()] = pool_.get();
        pm().bullet = &testBullet();
    }
    /// One bullet of `kind` started from a stand-in gun at `at` facing up, with `offset`.
    BulletManger& shot(BulletType kind, Vec3 at, Vec3 offset = {}) {
        Entity& gun = scene().createEntity("试验炮口");
        gun.setPosition(at);
        BulletManger* b = PoolManger::Release(pm().bullet)->getComponent<BulletManger>();
        b->startThis(gun, offset, kind);
        return *b;
    }
    int heard(const std::shared_ptr<const sd::AudioClip>& clip) {
        auto* device = dynamic_cast<sd::NullAudioBackend*>(&sd::Audio::backend());
        return device ? device->startedWith(clip.get()) : 0;
    }

    std::unique_ptr<Pool> pool_;
};

TEST_F(BulletTableTest, TheSideDecidesTheLayerWhomABulletHurtsAndWhatPassesThrough) {
    startRun();
    std::vector<HurtSource> hurts;
    const auto heardHurt = RunState::events().subscribe<ShipHurt>(
        RunListener::Tests, [&](const ShipHurt& h) { hurts.push_back(h.by); });
    // The shipped table: each enemy kind's hit on the ship is put down to its own source.
    for (BulletType kind : {BulletType::emeny, BulletType::emeny_paotai}) {
        shot(kind, ship().position());
        frames(3);
    }
    EXPECT_EQ(hurts, (std::vector<HurtSource>{HurtSource::EnemyBullet, HurtSource::TurretBullet}));
    hurts.clear();

    // The enemies' standard bullet made the ship's, the ship's rifle made an enemy's.
    useTable(tableWith({{"emeny", "side", sd::Json("ship")},
                        {"player_rifle", "side", sd::Json("enemy")},
                        {"player_rifle", "hurtSource", sd::Json("turretBullet")}}));
    const int shipLayer = sd::PhysicsLayers::nameToLayer("PlayerBullet");
    const int enemyLayer = sd::PhysicsLayers::nameToLayer("EmenyBullet");
    sd::test::HitProbe& enemy = enemyAt(ship().position() + Vec3{6, 0, 0});
    gm().stopGame();  // the bullets stay where they start

    BulletManger& rifle = shot(BulletType::player_rifle, enemy.entity().position());
    frames(3);
    EXPECT_EQ(rifle.entity().layer(), enemyLayer);
    EXPECT_TRUE(enemy.hits.empty());  // it passes through the enemy
    EXPECT_TRUE(rifle.entity().activeSelf());

    BulletManger& emeny = shot(BulletType::emeny, enemy.entity().position());
    frames(3);
    EXPECT_EQ(emeny.entity().layer(), shipLayer);
    EXPECT_EQ(enemy.hits.size(), 1u);  // and this one hits it
    EXPECT_FALSE(emeny.entity().activeSelf());

    // The rifle's bullet, now an enemy's, hurts the ship, and the news puts it down to the
    // source its row names.
    gm().continceGame();
    const float hp = pm().HP;
    BulletManger& atShip = shot(BulletType::player_rifle, ship().position());
    frames(3);
    EXPECT_FALSE(atShip.entity().activeSelf());
    EXPECT_EQ(pm().HP, hp - 1);
    EXPECT_EQ(hurts, std::vector<HurtSource>{HurtSource::TurretBullet});
}

TEST_F(BulletTableTest, TheFlightTheShipsSpeedTheAimAndTheSoundFollowTheRow) {
    startRun();
    useTable(tableWith({
        {"player_chongfeng", "flight", sd::Json("muzzleTimesOffsetX")},  // was along the muzzle
        {"player_bobo", "addsShipSpeed", sd::Json(true)},
        {"player", "aims", sd::Json(false)},
        {"player_rifle", "aims", sd::Json(true)},
        {"player", "sound", sd::Json("heavy")},
    }));
    const content::BulletData& t = testTable();
    const Vec3 far = ship().position() + Vec3{-6, -6, 0};

    // Along the muzzle scaled by the offset's x: an x of -2 flies down at twice the speed.
    BulletManger& back = shot(BulletType::player_chongfeng, far, {-2, 0, 0});
    EXPECT_FLOAT_EQ(back.velocity.y, -2 * t.kinds[3].runSpeed);

    // The ship's speed joins the wave gun's.
    sd::InputInjector::keyDown(sd::Key::W);
    seconds(0.5f);
    sd::InputInjector::keyUp(sd::Key::W);
    const float shipSpeed = pm().nowspeed;
    ASSERT_GT(shipSpeed, 1.0f);
    BulletManger& wave = shot(BulletType::player_bobo, far);
    EXPECT_NEAR(wave.velocity.length(), t.kinds[7].runSpeed + shipSpeed, 1e-4f);
    PoolManger::ClearAll(pm().bullet);

    // With an enemy in range the rifle steers toward it and the standard bullet does not.
    seconds(2.0f);  // the ship coasts to a stop
    const Vec3 s = ship().position();
    sd::test::HitProbe& enemy = enemyAt(s + Vec3{5, 0, 0});
    frames(2);  // the aiming range reports it
    BulletManger& rifle = shot(BulletType::player_rifle, s);
    BulletManger& standard = shot(BulletType::player, s);
    frames(2);
    EXPECT_GT(rifle.entity().position().x - s.x, 0.1f);       // toward the enemy on the right
    EXPECT_NEAR(standard.entity().position().x, s.x, 1e-3f);  // straight up
    EXPECT_GT(standard.entity().position().y, s.y);
    (void)enemy;

    // A volley of the standard gun sounds as its row says.
    const AudioMangerClips& clips = AudioManger::instance->clips;
    const int heavy = heard(clips.shotHeavy), light = heard(clips.shotLight);
    pm().playerBulletType = BulletType::player;
    pm().AttBullet();
    EXPECT_EQ(heard(clips.shotHeavy), heavy + 1);
    EXPECT_EQ(heard(clips.shotLight), light);
}

}  // namespace
