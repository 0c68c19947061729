#pragma once
// What a player bullet calls on the enemy it hits: the enemy's damage entry. The enemy base
// implements it by taking `att` hit points through its own ReduceHP with its attribute
// record; the bullet finds it on the hit Entity (tagged "emeny") with getComponent.
namespace sd {
class Entity;
}

class BulletHitReceiver {
public:
    virtual ~BulletHitReceiver() = default;
    /// `bullet` is the bullet's Entity; `att` the ship's current attack (aggress).
    virtual void takeBulletHit(sd::Entity& bullet, int att) = 0;
};
