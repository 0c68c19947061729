// Loading scenes by name, at the end of the frame and in the background.
#include <gtest/gtest.h>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Checks that a requested scene change takes effect at the end of a frame, that a background load
// stays dormant until it is allowed to activate, and that an unknown name changes nothing. The
// fixture registers "home", whose entity requests "game" on its first update, and "game", whose
// entity records itself in static fields when it wakes. The tests read those statics to tell
// whether a scene has come alive, so SetUp has to reset them.
struct Manager : Behaviour {
    static Manager* instance;
    static int awakes;
    void awake() override {
        instance = this;
        ++awakes;
    }
    void onDestroy() override {
        // A replacement may already have stored itself here when the old one is destroyed; the
        // check keeps the newer pointer.
        if (instance == this) instance = nullptr;
    }
};
Manager* Manager::instance = nullptr;
int Manager::awakes = 0;

struct Loader : Behaviour {
    std::string target;
    bool done = false;
    void update() override {
        if (!done) {
            done = true;
            SceneManager::load(target);
        }
    }
};

class SceneManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Manager::instance = nullptr;
        Manager::awakes = 0;
        SceneManager::registerScene("home", [](Scene& s) {
            s.createEntity("loader").addComponent<Loader>().target = "game";
        });
        SceneManager::registerScene("game", [](Scene& s) {
            s.createEntity("manager").addComponent<Manager>();
        });
    }
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    SceneManager::loadNow("home");
    Scene* home = SceneManager::active();
    frames(1);
    EXPECT_NE(SceneManager::active(), home);
    EXPECT_EQ(SceneManager::activeName(), "game");
    EXPECT_NE(Manager::instance, nullptr);
    // every load is a fresh build
    SceneManager::load("game");
    // The load above is only queued, so this still reads the instance from the first build; the
    // next frame brings the second awake.
    Manager* first = Manager::instance;
    frames(1);
    EXPECT_NE(Manager::instance, nullptr);
    EXPECT_NE(Manager::instance, first);
    EXPECT_EQ(Manager::awakes, 2);
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsForActivation) {
    SceneManager::registerScene("idle", [](Scene&) {});
    SceneManager::loadNow("idle");
    auto op = SceneManager::loadAsync("game");
    ASSERT_TRUE(op);
    frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Manager::instance, nullptr);  // built but dormant: no awake yet
    EXPECT_EQ(SceneManager::activeName(), "idle");
    frames(10);
    EXPECT_EQ(Manager::awakes, 0);
    op->allowActivation();
    // Permission alone swaps nothing: the old scene stays active until the next frame has run.
    EXPECT_EQ(SceneManager::activeName(), "idle");
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeName(), "game");
    EXPECT_EQ(Manager::awakes, 1);
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithoutChangingAnything) {
    SceneManager::loadNow("home");
    SceneManager::load("nowhere");
    EXPECT_EQ(SceneManager::loadAsync("nowhere"), nullptr);
    EXPECT_EQ(SceneManager::activeName(), "home");
}

}  // namespace
