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
    if (other.compareTag("emeny")) trackEnemys.emplace_back(&other);
}

void AutoTrackBullet::triggerExit(sd::Entity& other) {
    if (!other.compareTag("emeny")) return;
    const sd::EntityRef ref(&other);
    auto it = std::find(trackEnemys.begin(), trackEnemys.end(), ref);
    if (it != trackEnemys.end()) trackEnemys.erase(it);
}
