#pragma once
// A fixture for tests that play the real scenes headless: a clean engine, the game's content
// registered, a temporary data folder, a fixed local clock and seed, and helpers to write a
// profile before the scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "tests/support/TempDir.h"

namespace sd {
class Scene;
}

namespace sd::test {

class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a game-data file for a profile that has finished the tutorial (or not).
    void writeProfile(bool tutorialDone);
    /// What a new launch of the game starts from: no scene, the frame clock at 0, no input, an
    /// empty data folder with nothing read from it yet, and the logo still to show.
    void freshLaunch();
    /// Loads a scene by name, as the game does (a fresh build), and returns it.
    Scene& load(const std::string& name);
    void frames(int n);
    void seconds(float s);
    /// Runs frames until `done` holds or `seconds` of wall time pass (answers from the network
    /// come from other threads); true when it held.
    bool framesUntil(const std::function<bool()>& done, double seconds = 10.0);

    TempDir dataDir;
    std::shared_ptr<FixedClock> clock;
};

}  // namespace sd::test
