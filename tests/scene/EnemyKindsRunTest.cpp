// The special enemies at work in the real game scene, headless: a minute of infinite sectors
// with the four kinds the infinite waves draw (gunner, flash enemy, turret, laser enemy), and
// each special kind placed in action once. Set SD_SHOT_DIR to a folder to get a screenshot of
// each kind in action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/enemies/BoomFSM.h"
#include "game/enemies/BoomItem.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FlashAtt.h"
#include "game/enemies/FlashFSM.h"
#include "game/enemies/RayLineFSM.h"
#include "game/enemies/RotateBatteryFSM.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

// Screenshots through a software renderer, when SD_SHOT_DIR names a folder; the camera is
// moved onto what the shot is about and back.
class Shots {
public:
    Shots() {
        if (const char* dir = std::getenv("SD_SHOT_DIR")) {
            dir_ = dir;
            sd::SdlRendererConfig c;
            c.target = sd::SdlRendererConfig::Target::Surface;
            renderer_ = sd::createSdlRenderer(c);
        }
    }
    void take(const std::string& name, Vec3 at) {
        if (!renderer_) return;
        auto* cam = sd::Camera::main();
        if (!cam) return;
        const Vec3 keep = cam->entity().position();
        cam->entity().setPosition({at.x, at.y, keep.z});
        renderer_->beginFrame(sd::Color::black());
        sd::RenderSystem::drawScene(nullptr, *renderer_);
        sd::Image img;
        if (renderer_->readPixels(img)) img.savePng(dir_ / (name + ".png"));
        renderer_->endFrame();
        cam->entity().setPosition(keep);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<sd::Renderer> renderer_;
};

class EnemyKindsRunTest : public EnemySceneTest {
protected:
    static long bulletFlights() {
        long n = 0;
        if (Pool* p = PoolManger::find(PoolManger::templateOf(PoolType::Bullet)))
            for (Entity* e : p->queue) n += e->activationCount();
        return n;
    }
};

TEST_F(EnemyKindsRunTest, AMinuteOfInfiniteSectorsFieldsAllFourKindsAtWork) {
    startRun();
    sd::Log::setConsoleEnabled(false);
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    PlayerManger& pm = *PlayerManger::instance;
    // Past the end of the table, as a long run gets there: the run flow asks for the wave
    // type, then starts it.
    const int lv = static_cast<int>(waves.maveinfoList.size());
    waves.nowMaveLV = lv;
    waves.maveinfo = waves.maveinfoList.back();
    waves.nowEnemyNum = 0;
    waves.killEnemyNum = 0;
    waves.getNowMaveType(lv);
    waves.startMave(lv);
    ASSERT_EQ(waves.maveinfo.maveEnemyinfos.size(), 4u) << "an infinite wave";

    Shots shots;
    std::set<std::string> seen, shot;
    int dashes = 0, beams = 0, turretShots = 0, kills = 0;
    float hurt = 0;
    long lastFlights = bulletFlights();
    float cooldown = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        // A pilot who never dies, closes in on the nearest enemy (the wave waits out of sight
        // at first) and shoots it down every 0.8 s once it is near.
        const float before = pm.HP;
        frames(1);
        if (pm.HP < before) hurt += before - pm.HP;
        pm.HP = pm.maxHP;
        const Vec3 at = ship().position();
        Entity* nearest = nullptr;
        float best = 1e9f;
        for (Entity* e : sd::SceneManager::active()->findWithTag("emeny")) {
            auto* base = e->getComponent<FSMabstract>();
            if (!base || base->isDying()) continue;
            const float d = Vec3::distance(e->position(), at);
            if (auto* fl = e->getComponent<FlashFSM>()) {
                seen.insert("flash");
                auto& dash = static_cast<FlashAtt&>(*fl->states[StateType::Att]);
                if (fl->stateType == StateType::Att && dash.nowTime > 0.55f && dash.nowTime < 0.6f) {
                    ++dashes;
                    if (shot.insert("flash").second) shots.take("infinite_flash_dash", e->position());
                }
            } else if (auto* l = e->getComponent<RayLineFSM>()) {
                seen.insert("laser");
                if (l->shexian && l->shexian->localScale().y > 11.5f) {
                    ++beams;
                    if (shot.insert("laser").second) shots.take("infinite_laser_beam", e->position());
                }
            } else if (e->getComponent<RotateBatteryFSM>()) {
                seen.insert("turret");
                if (bulletFlights() > lastFlights && d < 9 && shot.insert("turret").second)
                    shots.take("infinite_turret", e->position());
            } else if (e->getComponent<FSM>()) {
                seen.insert("gunner");
            }
            if (d < best) best = d, nearest = e;
        }
        if (bulletFlights() > lastFlights) turretShots += bulletFlights() - lastFlights;
        lastFlights = bulletFlights();
        if (nearest && best > 4.0f) {
            const Vec3 to = nearest->position() - at;
            ship().setPosition(at + to / best * (4.0f * sd::Time::deltaTime()));
        }
        if ((cooldown -= sd::Time::deltaTime()) <= 0 && nearest && best < 9.0f) {
            cooldown = 0.8f;
            auto* base = nearest->getComponent<FSMabstract>();
            base->ReduceHP(nullptr, base->attribute, 2);
            if (base->isDying()) ++kills;
        }
        if (f == 20 * 60) shots.take("infinite_20s", at);
    }
    sd::Log::setConsoleEnabled(true);
    std::printf("无限波次：星区 %d，击杀 %d，冲刺 %d，射线 %d，子弹 %d，受伤 %.0f，种类 %zu\n",
                waves.nowMaveLV, kills, dashes, beams, turretShots, hurt, seen.size());
    EXPECT_EQ(seen, (std::set<std::string>{"gunner", "flash", "turret", "laser"}));
    EXPECT_GT(dashes, 0);
    EXPECT_GT(beams, 0);
    EXPECT_GT(turretShots, 0);
    EXPECT_GT(kills, 10) << "the wave refills as its enemies die";
    EXPECT_GT(hurt, 0) << "the ship was hit";
}

TEST_F(EnemyKindsRunTest, EachSpecialKindInAction) {
    // One of each kind placed by hand near the ship and given the moment it attacks: with
    // SD_SHOT_DIR these are the screenshots to look at.
    startRun();
    Shots shots;
    PlayerManger& pm = *PlayerManger::instance;
    auto place = [&](PoolType t, Vec3 fromShip) -> Entity& {
        Entity* e = PoolManger::Release(t, ship().position() + fromShip);
        if (!e) throw std::runtime_error("no pool");
        frames(1);
        return *e;
    };
    const Vec3 home = ship().position();

    // The flash enemy winding up, then dashing at the ship.
    Entity& flash = place(PoolType::flashEnemy, {0, -4.5f, 0});
    flash.setEulerAngles({0, 0, 0});
    frames(12);
    shots.take("flash_windup", flash.position() + Vec3{0, 2, 0});
    FlashFSM& ff = *flash.getComponent<FlashFSM>();
    EXPECT_EQ(ff.stateType, StateType::Att);
    EXPECT_TRUE(ff.windUpCue->activeSelf());
    frames(22);
    shots.take("flash_dash", flash.position() + Vec3{0, 2, 0});
    for (int i = 0; i < 60 && flash.activeSelf(); ++i) frames(1);
    pm.HP = pm.maxHP;

    // The laser enemy aiming, then its beam fully out.
    ship().setPosition(home);
    Entity& laser = place(PoolType::RayLineEnemy, {-3, -7, 0});
    seconds(0.3f);
    shots.take("laser_aim", laser.position() + Vec3{0, 4, 0});
    seconds(0.5f);
    shots.take("laser_beam", laser.position() + Vec3{0, 4, 0});
    EXPECT_GT(laser.getComponent<RayLineFSM>()->shexian->localScale().y, 10);
    laser.setActive(false);
    pm.HP = pm.maxHP;

    // The turret firing its shells.
    Entity& turret = place(PoolType::RotateBatteryEnemy, {4, -6, 0});
    seconds(1.2f);
    shots.take("turret", turret.position() + Vec3{-2, 3, 0});
    turret.setActive(false);

    // The bomber closing in and blowing up next to a gunner and the ship.
    EnemyMaveManger::instance->nowEnemyNum = EnemyMaveManger::instance->maveinfo.maxEnemyNum;
    Entity& gunner = place(PoolType::emeny, {2.5f, -3.5f, 0});
    gunner.getComponent<FSM>()->TransitionState(StateType::Search);
    Entity& bomber = place(PoolType::Emeny2, {0, -5, 0});
    shots.take("bomber", bomber.position() + Vec3{0, 2, 0});
    for (int i = 0; i < 240 && bomber.activeSelf(); ++i) frames(1);
    EXPECT_FALSE(bomber.activeSelf()) << "it reached the ship and blew";
    frames(6);
    shots.take("bomber_blast", ship().position());
    seconds(0.5f);  // the push on the ship runs out
    pm.HP = pm.maxHP;

    // A bomb in the field, armed by the ship's touch, then its blast.
    auto bombs = sd::SceneManager::active()->findComponents<BoomItem>();
    ASSERT_FALSE(bombs.empty());
    Entity& bomb = bombs.front()->entity();
    ship().setPosition(bomb.position());
    frames(2);
    ship().setPosition(bomb.position() + Vec3{4.5f, 0, 0});
    seconds(0.45f);
    shots.take("bomb_armed", bomb.position());
    seconds(bombs.front()->time - 0.3f);
    shots.take("bomb_blast", bomb.position());
    EXPECT_TRUE(bombs.front()->isBoom);
}

}  // namespace
