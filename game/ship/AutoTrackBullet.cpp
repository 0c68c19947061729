#include "game/ship/AutoTrackBullet.h"

#include <algorithm>

#include "engine/physics/Collider.h"

AutoTrackBullet* AutoTrackBullet::instance = nullptr;

std::vector<sd::Entity*> AutoTrackBullet::isExistTrackEmeny() {
    std::vector<sd::Entity*> out;
    out.reserve(trackEnemys.size());
    for (const sd::EntityRef& r : trackEnemys)
        if (sd::Entity* e = r.get()) out.push_back(e);
    return out;
}

void AutoTrackBullet::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}
void AutoTrackBullet::onTriggerExit(sd::Collider& other) {
    triggerExit(other.entity());
}

void AutoTrackBullet::triggerEnter(sd::Entity& other) {
    // For the enemy's flight: one put away and handed out again elsewhere is not in range.
    if (!other.compareTag("emeny")) return;
    std::erase_if(trackEnemys, [](const sd::EntityRef& r) { return !r.get(); });
    trackEnemys.push_back(sd::EntityRef::forFlight(&other));
}

void AutoTrackBullet::triggerExit(sd::Entity& other) {
    if (!other.compareTag("emeny")) return;
    // Entries of ended flights go first; then the enemy's entry of this flight.
    std::erase_if(trackEnemys, [](const sd::EntityRef& r) { return !r.get(); });
    auto it = std::find_if(trackEnemys.begin(), trackEnemys.end(),
                           [&other](const sd::EntityRef& r) { return r.id() == other.id(); });
    if (it != trackEnemys.end()) trackEnemys.erase(it);
}
