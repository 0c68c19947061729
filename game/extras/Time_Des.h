#pragma once
// A self-hiding object: one second after its first frame it switches its Entity off.
#include "engine/scene/Behaviour.h"

class Time_Des : public sd::Behaviour {
public:
    void start() override;
    void Wait_Des();

    static constexpr float kSeconds = 1.0f;
};
