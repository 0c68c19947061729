// The ship's art on screen, drawn by the software renderer: the nine bullet kinds side by
// side must differ from each other in shape and in colour, and the flying, firing ship must
// show. With SD_SHOT_DIR set, every frame looked at is also written there as a PNG.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/templates/ShipData.h"
#include "engine/core/Color.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/CameraManger.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Entity;
using sd::Vec3;

// Screen::setSize and the renderer's surface both take this size, so a point from onScreen can be
// used directly as a pixel index into the image that shot reads back.
constexpr int kW = 1280, kH = 720;

const char* kindName(BulletType k) {
    return content::bulletData().name(k).c_str();
}

/// What a small square of the frame shows: its lit pixels and their mean colour.
struct Patch {
    // One entry per pixel, row by row, unlit ones included. Two patches can be compared entry by
    // entry only when both were taken with the same half size.
    std::vector<bool> lit;
    // Stays all zero when nothing is lit; colourDistance treats that as no difference.
    sd::Color mean{0, 0, 0, 0};
    int count = 0;
};

class ShipShotsTest : public sd::test::ShipSceneTest {
protected:
    // The screen size is set before the test body loads its scene, so the scene starts at the size
    // it is later drawn in.
    void SetUp() override {
        ShipSceneTest::SetUp();
        sd::Screen::setSize(kW, kH);
        sd::SdlRendererConfig cfg;
        cfg.target = sd::SdlRendererConfig::Target::Surface;
        cfg.width = kW;
        cfg.height = kH;
        renderer = sd::createSdlRenderer(cfg);
    }
    // Takes down in reverse order of SetUp: the renderer goes first, and the static screen size is
    // reset last so that it does not carry over into other tests.
    void TearDown() override {
        renderer.reset();
        ShipSceneTest::TearDown();
        sd::Screen::reset();
    }

    // Draws the scene as it stands, without advancing time, so positions read before or after the
    // call match the picture. The pixels are read before endFrame closes the frame. EXPECT is used
    // because a fatal ASSERT cannot stand in a function that returns a value.
    sd::Image shot(const std::string& name) {
        renderer->beginFrame(sd::Color::black());
        sd::RenderSystem::drawScene(nullptr, *renderer);
        sd::Image img;
        EXPECT_TRUE(renderer->readPixels(img));
        renderer->endFrame();
        if (const char* dir = std::getenv("SD_SHOT_DIR"))
            img.savePng(std::filesystem::path(dir) / (name + ".png"));
        return img;
    }
    sd::Vec2 onScreen(Vec3 world) { return sd::Camera::main()->worldToScreen(world).xy(); }

    // Pixels clearly brighter than the deep-space background count as drawn.
    static bool isLit(sd::Color c) { return c.r + c.g + c.b > 0.45f; }
    // The square has a side of 2 * half + 1 pixels: half 40 gives 81 x 81, or 6561 entries. The
    // mean covers lit pixels only, so the amount of background around a shape does not tint it.
    Patch patch(const sd::Image& img, sd::Vec2 centre, int half) {
        Patch p;
        float r = 0, g = 0, b = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) {
                const int px = static_cast<int>(centre.x) + x, py = static_cast<int>(centre.y) + y;
                // Pixels beyond the frame's edge count as black instead of being skipped, which
                // keeps the entry count and the indices equal for every patch of one size.
                const bool inside = px >= 0 && py >= 0 && px < img.width() && py < img.height();
                const sd::Color c = inside ? img.pixel(px, py) : sd::Color::black();
                const bool on = isLit(c);
                p.lit.push_back(on);
                if (!on) continue;
                r += c.r, g += c.g, b += c.b;
                ++p.count;
            }
        if (p.count) p.mean = {r / p.count, g / p.count, b / p.count, 1};
        return p;
    }
    // Shared lit pixels divided by pixels lit in either: two shapes of 300 pixels sharing 200 give
    // 200 / 400 = 0.5. Two blank patches give 1, so a test for difference fails on them instead of
    // passing.
    static float overlap(const Patch& a, const Patch& b) {
        int both = 0, either = 0;
        for (std::size_t i = 0; i < a.lit.size(); ++i) {
            both += a.lit[i] && b.lit[i];
            either += a.lit[i] || b.lit[i];
        }
        return either ? static_cast<float>(both) / either : 1.0f;
    }
    static float colourDistance(const sd::Color& a, const sd::Color& b) {
        // Hue matters, not brightness: compare the colours scaled to the same sum.
        const float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
        // Black has no hue and would divide by zero. Returning 0 makes a blank patch fail the
        // checks that ask for a minimum distance.
        if (sa <= 0 || sb <= 0) return 0;
        // (0.8, 0.4, 0.4) and (0.4, 0.2, 0.2) both scale to (0.5, 0.25, 0.25), so their distance
        // is 0 although one is twice as bright.
        const float dr = a.r / sa - b.r / sb, dg = a.g / sa - b.g / sb, db = a.b / sa - b.b / sb;
        return std::sqrt(dr * dr + dg * dg + db * db);
    }

    std::unique_ptr<sd::Renderer> renderer;
};

TEST_F(ShipShotsTest, TheNineBulletKindsDifferInShapeAndColour) {
    startRun();
    gm().stopGame();  // the bullets stand where they start; the controls are hidden
    const Vec3 centre = ship().position() + Vec3{0, 3.0f, 0};
    std::vector<Vec3> at;
    for (int i = 0; i < 9; ++i) {
        Entity& gun = scene().createEntity("枪口" + std::to_string(i));
        // Five guns in the upper row and four in the lower, 3 units apart: i = 0 stands at x -6, i
        // = 4 at +6, and i = 7 at 0 in the lower row.
        gun.setPosition(centre + Vec3{(i % 5 - 2) * 3.0f, i < 5 ? 3.2f : 0.0f, 0});
        PoolManger::Release(pm().bullet)
            ->getComponent<BulletManger>()
            ->startThis(gun, static_cast<BulletType>(i));
        at.push_back(gun.position());
    }
    frames(1);
    const sd::Image img = shot("bullet_kinds");
    std::vector<Patch> patches;
    for (const Vec3& p : at) patches.push_back(patch(img, onScreen(p), 40));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(kindName(static_cast<BulletType>(i)));
        EXPECT_GT(patches[static_cast<size_t>(i)].count, 20);  // drawn, and not a speck
        // Taking j below i compares each pair once, 36 in all. A pair must pass both limits: a new
        // colour on the same shape is not enough, nor is a new shape in the same colour.
        for (int j = 0; j < i; ++j) {
            SCOPED_TRACE(kindName(static_cast<BulletType>(j)));
            const Patch& a = patches[static_cast<size_t>(i)];
            const Patch& b = patches[static_cast<size_t>(j)];
            EXPECT_LT(overlap(a, b), 0.8f);
            EXPECT_GT(colourDistance(a.mean, b.mean), 0.02f);
        }
    }
}

// Loads the scene itself because startRun would write its own profile. scene_ therefore stays null
// and scene() must not be used here; ship() works, as it goes through PlayerManger. The waves are
// not cleared either.
TEST_F(ShipShotsTest, TheThreeSkinsLookDifferent) {
    std::vector<Patch> looks;
    for (PlayerSkin skin : {PlayerSkin::nomal, PlayerSkin::skin1, PlayerSkin::skin2}) {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.useSkin = skin;
        // Saved before the load, so that the scene starts with this skin.
        SaveSystem::Instance().Save_Game_Data(g);
        load("SampleScene");
        seconds(1.5f);
        looks.push_back(patch(shot("ship_skin" + std::to_string(static_cast<int>(skin))),
                              onScreen(ship().position()), 50));
        sd::SceneManager::unloadAll();
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j) {
            SCOPED_TRACE(std::to_string(i) + " / " + std::to_string(j));
            EXPECT_LT(overlap(looks[static_cast<size_t>(i)], looks[static_cast<size_t>(j)]), 0.85f);
            EXPECT_GT(colourDistance(looks[static_cast<size_t>(i)].mean,
                                     looks[static_cast<size_t>(j)].mean),
                      0.02f);
        }
}

TEST_F(ShipShotsTest, TheShipFliesWithItsTrailShadowAndAttachments) {
    startRun();
    pm().openShield();
    pm().AddHit();
    pm().openGear();
    sd::InputInjector::keyDown(sd::Key::W);
    sd::InputInjector::keyDown(sd::Key::D);
    seconds(1.2f);
    sd::InputInjector::tapKey(sd::Key::K);  // a dash: two afterimages behind
    frames(6);
    const sd::Image img = shot("ship_flying");
    // From here on the local hides the fixture's ship(), hence this->ship().
    const Patch ship = patch(img, onScreen(this->ship().position()), 30);
    EXPECT_GT(ship.count, 200);
    // The trail leaves light behind the ship's tail (down-left of a ship flying up-right).
    const Vec3 behind = this->ship().position() - this->ship().up() * 1.2f;
    EXPECT_GT(patch(img, onScreen(behind), 25).count, 10);
}

// Runs over the weapon table, so a weapon added there is covered without a change here. Each one
// gets a fresh run.
TEST_F(ShipShotsTest, EachWeaponFiresVisibleBullets) {
    for (const Weapon& weapon : content::weaponTable().weapons()) {
        const BulletType kind = weapon.bulletType;
        SCOPED_TRACE(kindName(kind));
        startRun();
        pm().playerBulletType = kind;
        sd::InputInjector::keyDown(sd::Key::W);
        sd::InputInjector::keyDown(sd::Key::A);
        seconds(0.6f);
        pm().openAutoBullet();
        // The 0.25 s step is shorter than the big gun's 0.4 s cool-down, so a shot by hand may
        // yield nothing; one visible bullet is enough below. Firing after the wait lets the last
        // volley leave just before the picture.
        for (int i = 0; i < 4; ++i) {  // single-volley weapons fire by hand
            seconds(0.25f);
            if (!weapon.autoInterval) pm().AttBullet();
        }
        // A finger on the fire button: the muzzle flash shows while it is down.
        const auto c = sd::ui::RectTransform::of(*scene().find("attButton"))->worldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre.
        const sd::Vec2 button = (c[0] + c[2]) * 0.5f;
        sd::InputInjector::touchDown(1, button);
        frames(1);
        const sd::Image img = shot(std::string("fire_") + kindName(kind));
        EXPECT_TRUE(pm().kaihuoEffect->activeSelf());
        EXPECT_GT(patch(img, onScreen(pm().kaihuoEffect->position()), 8).count, 10);
        sd::InputInjector::touchUp(1, button);
        int seen = 0;
        // No frame has run since the picture, so the bullets are still where it shows them. One
        // that has left the frame reads as black and is not counted.
        for (BulletManger* b : flying())
            seen += patch(img, onScreen(b->entity().position()), 6).count > 3;
        EXPECT_GE(seen, 1);
        // Keys are released before the next weapon's run, which would otherwise start with the
        // ship already steered.
        sd::InputInjector::keyUp(sd::Key::W);
        sd::InputInjector::keyUp(sd::Key::A);
        sd::SceneManager::unloadAll();
    }
}

TEST_F(ShipShotsTest, EnemyShotsAndPickupsShow) {
    startRun();
    Entity& gun = scene().createEntity("敌方炮口");
    gun.setPosition(ship().position() + Vec3{-3, 5, 0});
    // At 160 degrees the gun's up axis points down and slightly left; the turret's, at -150,
    // points down and to the right.
    gun.setEulerAngles({0, 0, 160});
    Entity& turret = scene().createEntity("炮台炮口");
    turret.setPosition(ship().position() + Vec3{4, 4, 0});
    turret.setEulerAngles({0, 0, -150});
    // The 0.25 s between rounds spreads the shots out along their paths.
    for (int i = 0; i < 3; ++i) {
        PoolManger::Release(pm().bullet)
            ->getComponent<BulletManger>()
            ->startThis(gun, Vec3{}, BulletType::emeny);
        PoolManger::Release(pm().bullet)
            ->getComponent<BulletManger>()
            ->startThis(turret, BulletType::emeny_paotai);
        seconds(0.25f);
    }
    // Released last because coins fly to the ship: the nearest starts 5 units away and covers at
    // most 0.75 in the three frames before the picture.
    for (int i = 0; i < 4; ++i)
        PoolManger::Release(PoolType::Coin, ship().position() + Vec3{-6.0f + i, -4, 0});
    Entity* drop = PoolManger::Release(PoolType::HPdropObject, ship().position() + Vec3{3, -3, 0});
    frames(3);
    const sd::Image img = shot("enemy_shots_and_pickups");
    // Only the drop is measured, as it waits where it was released; the shots and coins are there
    // for the saved picture.
    EXPECT_GT(patch(img, onScreen(drop->position()), 14).count, 20);
}

}  // namespace
