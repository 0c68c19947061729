#pragma once
// Reads an Entity's rotation as the editor shows it.
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"

class RoteUtils : public sd::Behaviour {
public:
    /// The local Euler angles in degrees, as set (not normalised to 0..360).
    static sd::Vec3 GetInspectorRotationValueMethod(const sd::Entity& transform);
};
