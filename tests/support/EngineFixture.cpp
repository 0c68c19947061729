/*
 * Restores scenes, templates, time, random seed and input to a fixed start before and after a
 * test, and drives the engine by whole frames.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace sd::test {

void resetEngine() {
    SceneManager::reset();
    TemplateRegistry::clear();
    Time::reset();
    Random::seed(12345);
    Input::reset();
    detail::beginInputFrame();
}

void EngineFixture::SetUp() {
    resetEngine();
}
void EngineFixture::TearDown() {
    resetEngine();
}

Scene& EngineFixture::makeScene(const std::function<void(Scene&)>& build, std::string name) {
    // The lambda copies build because the registered scene outlives this call.
    SceneManager::registerScene(name, [build](Scene& s) {
        if (build) build(s);
    });
    return SceneManager::loadNow(name);
}

// Like the application loop: injected input (InputInjector) is applied before every frame.
void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        detail::beginInputFrame();
        SceneManager::frame();
    }
}

void EngineFixture::seconds(float s) {
    // Rounds to whole frames but runs at least one: at 60 frames a second, 0.25 s gives 15 and
    // 0.001 s gives 1.
    frames(std::max(1, static_cast<int>(std::lround(s / Time::frameDuration()))));
}

}  // namespace sd::test
