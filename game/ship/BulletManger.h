#pragma once
// The behaviour of every bullet, the ship's and the enemies'. This first version carries what
// the enemies fire with: the start from a muzzle point with the kind's speed, scale and
// lifetime, drag and flight while the run is not held, the end of a flight, and the hits of
// enemy bullets on the ship. The ship's steering bullets and the other kinds come with the
// ship's weapons.
#include <map>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/PoolIstae.h"
#include "game/ship/BulletType.h"
#include "game/ship/BulletTypeSprite.h"

namespace sd {
class SpriteRenderer;
}

class BulletManger : public sd::Behaviour, public PoolIstae {
public:
    void awake() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;
    void onCollisionEnter(const sd::Collision& collision) override;
    void OnEnter() override {}

    /// Starts a flight from `muzzle` along its up direction plus `offset`.
    void startThis(sd::Entity& muzzle, sd::Vec3 offset, BulletType type);
    void startThis(sd::Entity& muzzle, BulletType type) { startThis(muzzle, {}, type); }
    /// Ends the flight: deactivates the bullet and restores its scale.
    void Desctity();

    // Template fields.
    std::vector<BulletTypeSprite> bulletTypeSprites;
    sd::SpriteRenderer* shadowSprite = nullptr;
    float drag = 0.1f;  // world units per second lost each second

    // Flight state.
    BulletType bulletType = BulletType::player;
    sd::Vec3 initScale{1, 1, 1};
    sd::Vec3 velocity{};
    std::map<BulletType, BulletTypeSprite> statesDic;

private:
    /// The bullet hit something that ends it.
    void endFlight();
    bool scaleRestorePending_ = false;
};
