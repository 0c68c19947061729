#pragma once
// A scene with one Entity to tween, and a Behaviour that runs code in its update (to make
// tweens "during a frame", as game code does).
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {

class UpdateHook : public Behaviour {
public:
    std::function<void()> onUpdate;
    void update() override {
        if (onUpdate) {
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
};

class TweenFixture : public EngineFixture {
protected:
    Scene* scene = nullptr;
    Entity* e = nullptr;
    UpdateHook* hook = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        scene = &makeScene([this](Scene& s) {
            e = &s.createEntity("target");
            hook = &e->addComponent<UpdateHook>();
        });
        frames(1);
    }
    /// Runs `f` inside the next frame's update, then finishes that frame.
    void inNextUpdate(std::function<void()> f) {
        hook->onUpdate = std::move(f);
        frames(1);
    }
    static float x(const Entity& en) { return en.position().x; }
};

}  // namespace sd::test
