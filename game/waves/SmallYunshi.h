#pragma once
// A small meteorite of the space walk. This first version holds the starting heading the run
// flow gives it; its flight comes with the meteorites.
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"

class SmallYunshi : public sd::Behaviour {
public:
    /// Direction of travel (world units per second before runSpeed).
    sd::Vec3 initRotateAngle{};
};
