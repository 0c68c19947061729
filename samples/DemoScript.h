#pragma once
// A few timed steps that play a sample by itself when nobody is at the keyboard: in headless
// runs (screenshots, CI) and when no application runs at all (scene tests). In a window it does
// nothing, so the sample waits for the player. Steps feed InputInjector where they can, so the
// headless run goes through the same pointer and key paths as a player's hands.
//
//     auto& demo = root.addComponent<DemoScript>();
//     demo.at(0.3f, [&] { DemoScript::tapOn(playButton.entity()); });
//
// Times are seconds of unscaled simulated time since the scene started.
#include <functional>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class DemoScript : public Behaviour {
public:
    /// Adds a step; steps run in time order (ties in the order added).
    DemoScript& at(float seconds, std::function<void()> step);

    /// True when the script runs: headless or without an application.
    static bool unattended();
    /// The centre of a UI Entity's rect in screen pixels.
    static Vec2 screenCenter(const Entity& uiEntity);
    /// A world point in screen pixels through the main camera.
    static Vec2 worldToScreen(Vec3 world);
    /// A mouse click (pointer 0) on a UI Entity's centre.
    static void tapOn(const Entity& uiEntity);

    void start() override;
    void update() override;

private:
    struct Step {
        float seconds;
        std::function<void()> run;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double startedAt_ = 0.0;
    bool active_ = false;
};

}  // namespace sd::samples
