#pragma once
// Helpers for the HUD's scene tests: the game scene on a phone-shaped screen, taps on widgets
// through the real input path, and a software rendering of the frame for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSdl.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameManger.h"
#include "tests/game_support/GameSceneFixture.h"

namespace sd::test {

class HudSceneFixture : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Screen::setSize(960, 540);
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        Screen::reset();
    }

    /// Frames as the application runs them: injected input is applied before each, and the
    /// results of background work (a rewarded video's events, HTTP answers at their fixed
    /// frame when a test has set HttpClient::setAnswerFrames) reach the game first.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            detail::beginInputFrame();
            HttpClient::beginFrame();
            MainThread::drain();
            SceneManager::frame();
        }
    }
    void seconds(float s) {
        frames(std::max(1, static_cast<int>(std::lround(s / Time::frameDuration()))));
    }

    /// A profile past the tutorial, the scene loaded and the first sector started.
    void startRun() {
        writeProfile(true);
        load("SampleScene");
        seconds(1.5f);
    }

    /// The same, held (as the cards or a pause would): enemies and bullets stand still, so
    /// nothing but the test touches the ship's hit points or the kill streak.
    void startQuietRun() {
        startRun();
        GameManger::instance->stopGame();
    }

    /// The centre of a widget on the screen (pixels).
    static Vec2 centreOf(const Entity& e) {
        const auto* rt = ui::RectTransform::of(e);
        if (!rt) return {};
        const auto c = rt->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    /// A finger taps the widget; the tap is handled in the next frame.
    void tap(const Entity& e, int finger = 1) {
        InputInjector::tap(finger, centreOf(e));
        frames(1);
    }

    /// Draws the active scene in software and writes it as <build>/<name>.png (when the build
    /// folder is known). Returns the picture (empty when no software renderer is available).
    Image shoot(const std::string& name) {
        Image shot;
        std::unique_ptr<Renderer> sw;
        try {
            SdlRendererConfig cfg;
            cfg.target = SdlRendererConfig::Target::Surface;
            cfg.width = Screen::width();
            cfg.height = Screen::height();
            sw = createSdlRenderer(cfg);
        } catch (const std::exception&) {
            return shot;
        }
        sw->beginFrame(Color::rgb8(7, 11, 26));
        RenderSystem::drawScene(SceneManager::active(), *sw);
        sw->readPixels(shot);
        sw->endFrame();
        if (const char* dir = std::getenv("SD_BINARY_DIR"))
            shot.savePng(std::filesystem::path(dir) / (name + ".png"));
        return shot;
    }
};

}  // namespace sd::test
