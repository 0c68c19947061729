#pragma once
// A GoogleTest fixture that gives each test a clean engine: time at zero, no scenes, a fixed
// random seed, and a scene of its own to build in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace sd::test {

/// Resets every process-wide engine state (time, scenes, templates, random seed).
void resetEngine();

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Registers and loads a scene built by `build`, and returns it (already live).
    Scene& makeScene(const std::function<void(Scene&)>& build = {}, std::string name = "TestScene");
    /// Runs whole frames, applying queued input (InputInjector) before each, as the app does.
    void frames(int n);
    /// Runs frames for about `s` seconds of simulated time (input applied the same way).
    void seconds(float s);
};

}  // namespace sd::test
