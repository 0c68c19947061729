#include "tests/support/EngineFixture.h"

#include "engine/core/Random.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace sd::test {

void resetEngine() {
    SceneManager::reset();
    TemplateRegistry::clear();
    Time::reset();
    Random::seed(12345);
}

void EngineFixture::SetUp() { resetEngine(); }
void EngineFixture::TearDown() { resetEngine(); }

Scene& EngineFixture::makeScene(const std::function<void(Scene&)>& build, std::string name) {
    SceneManager::registerScene(name, [build](Scene& s) {
        if (build) build(s);
    });
    return SceneManager::loadNow(name);
}

void EngineFixture::frames(int n) { SceneManager::runFrames(n); }
void EngineFixture::seconds(float s) { SceneManager::runSeconds(s); }

}  // namespace sd::test
