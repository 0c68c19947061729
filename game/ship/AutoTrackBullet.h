#pragma once
// The aiming range: a trigger area around the ship that lists the enemies inside it, in the
// order they entered. The standard bullet steers toward the first of them.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

class AutoTrackBullet : public sd::Behaviour {
public:
    static AutoTrackBullet* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// The enemies inside the range, or an empty list.
    std::vector<sd::Entity*> isExistTrackEmeny();

    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;
    // --- contacts, by the other Entity
    void triggerEnter(sd::Entity& other);
    void triggerExit(sd::Entity& other);

    std::vector<sd::EntityRef> trackEnemys;
};
