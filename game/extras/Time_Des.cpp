/*
 * Start schedules a delayed call that deactivates the Entity.
 */
#include "game/extras/Time_Des.h"

#include "engine/scene/Entity.h"

void Time_Des::start() {
    invoke("Wait_Des", kSeconds, [this] { Wait_Des(); });
}

void Time_Des::Wait_Des() {
    entity().setActive(false);
}
