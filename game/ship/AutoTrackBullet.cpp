#include "game/ship/AutoTrackBullet.h"

#include <algorithm>

AutoTrackBullet* AutoTrackBullet::instance = nullptr;

std::vector<sd::Entity*> AutoTrackBullet::isExistTrackEmeny() {
    std::erase_if(trackEnemys, [](const sd::EntityRef& r) {
        const sd::Entity* e = r.get();
        return !e || !e->activeInHierarchy();
    });
    std::vector<sd::Entity*> out;
    out.reserve(trackEnemys.size());
    for (const sd::EntityRef& r : trackEnemys) out.push_back(r.get());
    return out;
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
