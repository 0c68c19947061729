#pragma once
// Runs a function once per frame in lateUpdate, after the frame's input, updates and routines:
// the samples' readouts (slider values, scroll positions, state names) are written here.
#include <functional>

#include "engine/scene/Behaviour.h"

namespace sd::samples {

class LateRefresh : public Behaviour {
public:
    explicit LateRefresh(std::function<void()> fn = {}) : run(std::move(fn)) {}
    std::function<void()> run;

    void lateUpdate() override {
        if (run) run();
    }
};

}  // namespace sd::samples
