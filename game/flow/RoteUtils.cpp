/*
 * Returns an entity's local Euler angles just as it reports them.
 */
#include "game/flow/RoteUtils.h"

#include "engine/scene/Entity.h"

sd::Vec3 RoteUtils::GetInspectorRotationValueMethod(const sd::Entity& transform) {
    return transform.localEulerAngles();
}
