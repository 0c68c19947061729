// A few minutes of the real game scene, headless, with a scripted pilot: the ship flies to the
// nearest enemy, keeps its distance and fires; when the warp device opens it jumps on, as the
// warp would. Sectors are fought, enemies die and come back, and no pool grows without bound.
// Set SD_SHOT_DIR to a folder to get screenshots of the busy moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/PoolKinds.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/upgrades/BuffCard.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/waves/YunshiManger.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/ScriptedPilot.h"

namespace {

using sd::Entity;
using sd::Vec3;

using Pilot = sd::test::ScriptedPilot;

// Screenshots of the scene through a software renderer, when SD_SHOT_DIR names a folder.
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
    void take(const std::string& name) {
        if (!renderer_) return;
        renderer_->beginFrame(sd::Color::black());
        sd::RenderSystem::drawScene(nullptr, *renderer_);
        sd::Image img;
        if (renderer_->readPixels(img)) img.savePng(dir_ / (name + ".png"));
        renderer_->endFrame();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<sd::Renderer> renderer_;
};

std::vector<Entity*> activeOf(PoolType type) {
    std::vector<Entity*> out;
    if (Pool* p = PoolManger::find(PoolManger::templateOf(type)))
        for (Entity* e : p->queue)
            if (e->activeSelf()) out.push_back(e);
    return out;
}

// Active objects and sizes of the pools the waves and the field use.
std::map<std::string, std::pair<int, int>> poolReport() {
    std::map<std::string, std::pair<int, int>> out;
    for (PoolType t : {PoolType::emeny, PoolType::Bullet, PoolType::HurtEffect, PoolType::newYunshi,
                       PoolType::Coin, PoolType::HPdropObject, PoolType::flashEnemy,
                       PoolType::RotateBatteryEnemy, PoolType::RayLineEnemy, PoolType::Star,
                       PoolType::SignalPoint}) {
        const auto* tpl = PoolManger::templateOf(t);
        Pool* p = tpl ? PoolManger::find(tpl) : nullptr;
        if (p) out[poolTypeName(t)] = {p->GetAcailableSize(), p->GetCount()};
    }
    return out;
}

class WaveRunTest : public sd::test::GameSceneFixture {};

TEST_F(WaveRunTest, MinutesOfSectorsWithScriptedFire) {
    writeProfile(true);
    sd::Scene& scene = load("SampleScene");
    frames(1);
    Pilot pilot(scene);
    Shots shots;
    if (auto* cam = sd::Camera::main()) {
        // The whole field once, from far out.
        const float size = cam->orthographicSize();
        cam->setOrthographicSize(27.0f);
        cam->entity().setPosition({435, 0, cam->entity().position().z});
        shots.take("field_overview");
        cam->setOrthographicSize(size);
    }
    sd::Log::setConsoleEnabled(false);
    EnemyMaveManger& waves = *EnemyMaveManger::instance;

    int refills = 0;
    int lastNow = 0;
    std::map<std::string, std::pair<int, int>> atFourMinutes;
    int bestCrowd = 0;
    bool collectionShot = false;
    float collectionWait = 0;
    // Five minutes of play; SD_RUN_MINUTES asks for a longer run.
    const char* minutes = std::getenv("SD_RUN_MINUTES");
    const int totalFrames = (minutes ? std::atoi(minutes) : 5) * 60 * 60;
    for (int f = 0; f < totalFrames; ++f) {
        pilot.step();
        frames(1);
        if (waves.nowEnemyNum > lastNow + 3) ++refills;  // a batch came in
        lastNow = waves.nowEnemyNum;
        int onScreen = 0;
        const Vec3 at = PlayerManger::instance->player->position();
        for (Entity* e : scene.findWithTag("emeny"))
            if (std::abs(e->position().x - at.x) < 9 && std::abs(e->position().y - at.y) < 5)
                ++onScreen;
        if (onScreen > bestCrowd && f > 120) {
            bestCrowd = onScreen;
            shots.take("busy_sector");
        }
        if (f == 240 * 60) atFourMinutes = poolReport();  // four minutes in
        if (f == 20 * 60) shots.take("sector_20s");
        // The first collection sector, a second in: the guarded signal point.
        if (waves.maveinfo.maveType == MaveType::Special && waves.startedMave >= 0 &&
            !collectionShot && !activeOf(PoolType::SignalPoint).empty()) {
            if ((collectionWait += sd::Time::deltaTime()) > 1.0f) {
                collectionShot = true;
                Entity* signal = activeOf(PoolType::SignalPoint).front();
                if (auto* cam = sd::Camera::main()) {
                    const Vec3 keep = cam->entity().position();
                    cam->entity().setPosition({signal->position().x, signal->position().y, keep.z});
                    shots.take("collection_guards");
                    cam->entity().setPosition(keep);
                }
            }
        }
        if (f == 95 * 60) shots.take("sector_95s");
        if (f == 40 * 60) {
            // The meteorites drifting in from the left edge of the field.
            auto rocks = activeOf(PoolType::newYunshi);
            auto* cam = sd::Camera::main();
            if (!rocks.empty() && cam) {
                const Vec3 keep = cam->entity().position();
                cam->entity().setPosition(
                    {rocks.front()->position().x + 3, rocks.front()->position().y, keep.z});
                shots.take("meteorites");
                cam->entity().setPosition(keep);
            }
        }
    }
    sd::Log::setConsoleEnabled(true);

    const auto atEnd = poolReport();
    std::string report = "池（活动/大小）：";
    for (const auto& [name, v] : atEnd)
        report += name + " " + std::to_string(v.first) + "/" + std::to_string(v.second) + "，";
    report += "击杀 " + std::to_string(waves.zongKillEnemyNum) + "，星区 " +
              std::to_string(waves.nowMaveLV) + "，射击 " + std::to_string(pilot.shots) +
              "，补充批次 " + std::to_string(refills) + "，刷新 " +
              std::to_string(pilot.refreshes) + "，信号 " + std::to_string(pilot.signals);
    std::cout << report << "\n";
    RecordProperty("pools", report);

    EXPECT_GE(waves.nowMaveLV, 3) << "sectors were fought";
    EXPECT_GE(pilot.jumps, 2);
    EXPECT_GE(waves.zongKillEnemyNum, 25);
    EXPECT_GE(refills, 2) << "dead enemies came back in batches";
    // Between minute four and the end no pool grew past what a busy sector needs: pools grow
    // while the sectors get busier and then level off (measured with SD_RUN_MINUTES: the
    // bullets' pool is 40 at four minutes and 58 at five, six and eight, the meteorites' 15
    // throughout; every normal sector adds a meteorite loop until a collection sector stops
    // them).
    for (const auto& [name, v] : atEnd) {
        EXPECT_LE(v.second, 60) << name;
        if (atFourMinutes.count(name)) {
            const int two = atFourMinutes[name].second;
            EXPECT_LE(v.second, two + 20) << name;
        }
    }
}

TEST_F(WaveRunTest, EveryPieceOfTheFieldIsDrawnAndTellsItselfApart) {
    // One of each kind side by side in the view: each has a sprite of a sensible size (and a
    // screenshot, with SD_SHOT_DIR, to look at them together).
    writeProfile(true);
    sd::Scene& scene = load("SampleScene");
    frames(1);
    GameManger::instance->stopGame();
    auto* cam = sd::Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec3 c{435, 60, cam->entity().position().z};
    cam->entity().setPosition(c);
    struct Piece {
        PoolType type;
        Vec3 at;
        float minWidth, maxWidth;  // world units
    } pieces[] = {
        {PoolType::emeny, {-7, 3, 0}, 1.1f, 1.9f},
        {PoolType::emeny, {-5, 3, 0}, 1.1f, 1.9f},
        {PoolType::HelpEnemy, {-3, 3, 0}, 1.1f, 1.9f},
        {PoolType::HelpBoss, {0, 3, 0}, 2.5f, 4.2f},
        {PoolType::emeny, {3, 3, 0}, 1.1f, 1.9f},
        {PoolType::HurtEffect, {5, 3, 0}, 0.3f, 0.8f},
        {PoolType::Bullet, {6.5f, 3, 0}, 0, 0},  // the bullet takes its look when it is fired
        {PoolType::newYunshi, {-7, 0, 0}, 1.2f, 1.8f},
        {PoolType::newYunshi, {-4.5f, 0, 0}, 1.2f, 1.8f},
        {PoolType::newYunshi, {-2, 0, 0}, 1.2f, 1.8f},
        {PoolType::smallYunshi, {0, 0, 0}, 0.3f, 0.6f},
        {PoolType::SignalPoint, {2, 0, 0}, 0, 0},
        {PoolType::Patch1, {-6.5f, -3.5f, 0}, 2, 3.2f},
        {PoolType::Patch2, {-3, -3.5f, 0}, 1.5f, 2.5f},
        {PoolType::Patch3, {0.5f, -3.5f, 0}, 2.5f, 3.5f},
        {PoolType::Patch4, {4, -3.5f, 0}, 1.8f, 2.6f},
        {PoolType::Star, {7, -1, 0}, 1.4f, 2.6f},
        {PoolType::StarBack, {7, 3.5f, 0}, 2.5f, 3.5f},
    };
    std::vector<Entity*> made;
    for (const auto& p : pieces) {
        Entity* e = PoolManger::Release(p.type, c + p.at);
        ASSERT_NE(e, nullptr) << poolTypeName(p.type);
        made.push_back(e);
        if (p.maxWidth <= 0) continue;
        auto* look = e->getComponent<sd::SpriteRenderer>();
        ASSERT_NE(look, nullptr) << poolTypeName(p.type);
        ASSERT_TRUE(look->sprite().valid()) << poolTypeName(p.type);
        EXPECT_GE(look->size().x, p.minWidth) << poolTypeName(p.type);
        EXPECT_LE(look->size().x, p.maxWidth) << poolTypeName(p.type);
    }
    made[1]->getComponent<FSM>()->heighten();
    made[4]->getComponent<FSMabstract>()->Dead(made[4]->getComponent<EmenyAttribute>());
    made[8]->getComponent<YunshiManger>()->fl(1, 1);
    made[9]->getComponent<YunshiManger>()->fl(2, 0);
    frames(20);
    Shots shots;
    shots.take("gallery");
    (void)scene;
}

}  // namespace
