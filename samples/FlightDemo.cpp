/*
 * Runs one endless routine that moves and turns the Entity leg by leg.
 */
#include "samples/FlightDemo.h"

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

namespace sd::samples {

void FlightDemo::start() {
    // A leg needs two ends, and the modulo in fly() needs a non-empty list.
    if (waypoints.size() >= 2) startRoutine(fly());
}

Routine FlightDemo::fly() {
    for (std::size_t leg = 0;; leg = (leg + 1) % waypoints.size()) {
        const Vec2 from = waypoints[leg];
        const Vec2 to = waypoints[(leg + 1) % waypoints.size()];
        const float startAngle = entity().eulerAngles().z;
        const float heading = math::angleOf(to - from) - 90.0f;  // the nose is local +y
        // legSeconds must be above 0, as the routine yields only inside this loop.
        for (float t = 0; t < legSeconds; t += Time::deltaTime()) {
            const float k = t / legSeconds;
            // Smoothstep: a quarter of the time covers about 0.16 of the way.
            const float eased = k * k * (3 - 2 * k);
            const Vec2 p = Vec2::lerp(from, to, eased);
            entity().setPosition({p.x, p.y, 0});
            // The turn is done after the first quarter of the leg.
            const float turn = math::clamp01(k * 4.0f);
            entity().setEulerAngles(
                {0, 0, startAngle + math::deltaAngle(startAngle, heading) * turn});
            co_await nextFrame();
        }
        // The loop ends before k reaches 1, so this closes the remaining gap.
        entity().setPosition({to.x, to.y, 0});
    }
}

}  // namespace sd::samples
