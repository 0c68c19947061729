#pragma once
// One bullet, the ship's or an enemy's: a pooled object started by a shooter with one of the
// startThis forms, which places it at a muzzle point and gives it its kind's look, scale,
// speed and lifetime (bulletTypeSprites, designer data). Each frame it slows by a small drag
// and moves; a kind that aims (the ship's standard bullet) steers toward the first enemy of the
// aiming range. The kind's row also says whose bullet it is (its layer, and whether an enemy it
// touches takes the hit), its direction and whether it takes the ship's speed (BulletFlight.h).
// A flight ends when the bullet deactivates itself: a hit, a map patch, or its lifetime.
// Bullets stand still while the run is held; their lifetimes still run.
//
// Units: world units, seconds, degrees.
#include <map>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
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
    void onDisable() override;
    void OnEnter() override {}
    void onTriggerEnter(sd::Collider& other) override;
    void onCollisionEnter(const sd::Collision& collision) override;

    /// Main start with no offset.
    void startThis(sd::Entity& muzzle, BulletType kind);
    /// Main start: the muzzle's place and turn; direction up (+ offset, for some kinds).
    void startThis(sd::Entity& muzzle, sd::Vec3 offset, BulletType kind);
    /// Offset start: placed at the muzzle plus the kind's createOffset, flying world-up.
    void startThis(sd::Entity& muzzle, BulletType kind, sd::Vec3 offset);
    /// Lifetime end: deactivates and restores the scale the bullet had before its start.
    void Desctity();
    /// Spins by the kind's roteSpeed (the flight does not call it).
    void Rote();

    // --- contacts, by the other Entity
    void triggerEnter(sd::Entity& other);
    void collisionEnter(sd::Entity& other);

    /// The settings of a kind (defaults when the data has none).
    const BulletTypeSprite& settings(BulletType kind) const;
    /// The settings of the current flight's kind (its side, its sound, ...).
    const BulletTypeSprite& kind() const { return settings(bulletType); }
    bool inFlight() const { return inFlight_; }

    // Fields ("template" marks designer values of the bullet template).
    sd::Sprite autoActackSprite;  // look of a standard bullet while it steers (template)
    bool isCloseActack = false;   // the standard bullet stopped steering for this flight
    float zddspeed = 2;
    BulletType bulletType = BulletType::player;
    sd::Vec3 initScale{1, 1, 1};                 // scale before the kind's zoomSize
    sd::SpriteRenderer* shadowSprite = nullptr;  // (template)
    float speed = 2;
    float drag = 0;  // speed lost per second (bullets.json)
    sd::Vec3 velocity{};
    std::vector<BulletTypeSprite> bulletTypeSprites;  // (template)
    std::map<BulletType, BulletTypeSprite> statesDic;
    std::map<BulletType, sd::Sprite> bullTypeDic;
    std::map<BulletType, sd::Vec3> bullOffSetDic;
    /// Physics layers of the two sides' bullets (template; -1 keeps the Entity's layer).
    int playerBulletLayer = -1;
    int emenyBulletLayer = -1;

private:
    void beginFlight(sd::Entity& muzzle, BulletType kind);
    void setLook(const sd::Sprite& sprite);
    float shipSpeed() const;

    bool inFlight_ = false;
    BulletTypeSprite fallback_;
};
