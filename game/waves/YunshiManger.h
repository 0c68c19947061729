#pragma once
// A large meteorite of the sector (pooled kind newYunshi). It drifts along runRote and spins;
// a star it touches captures it and it then orbits the star. A bullet makes it shake for
// 0.3 s and split into two pieces at 0.65 of its size, flying up-right and down-right; a
// piece hit again gives two fragments that explode at once. Each new piece may drop a health
// pickup. It removes itself autoDestroyTime seconds into its flight. While the run is held it
// neither moves nor spins.
#include <array>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "game/flow/PoolIstae.h"

class YunshiManger : public sd::Behaviour, public PoolIstae {
public:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;
    /// The pool handed this meteorite out for a new flight.
    void OnEnter() override;

    /// Makes this a new piece of a split: a health drop by chance, `fenlieNum` splits left;
    /// with none left it explodes, otherwise it turns (up for flg 1, down otherwise) and
    /// shrinks to 0.65.
    void fl(int flg, int fenlieNum);
    /// After the explosion: whole again, components on, resting scale.
    void returnInit();
    /// The end of a flight by its timer; the director counts one meteorite fewer.
    void AutoDestroy();
    /// A bullet touched it (the trigger handler calls it for an Entity tagged "bullet").
    void BulletHit();
    /// A star touched it (the trigger handler calls it for an Entity tagged "star").
    void CatchBy(sd::Entity& star);

    // Template fields.
    std::vector<sd::Sprite> shapes;
    /// The broken halves of the shapes, same order: a piece shows its shape's half (the
    /// lower piece mirrored).
    std::vector<sd::Sprite> pieceShapes;
    float speed = 20.0f;            // spin, degrees per second
    float runSpeed = 0.5f;          // drift, world units per second
    float autoDestroyTime = 60.0f;  // seconds into a flight
    float HPDropPre = 0.25f;        // chance of a health drop per new piece
    float size = 1.0f;

    sd::Vec3 runRote{1, 0, 0};
    int fenlieNum = 2;
    int nowFenlieNum = 0;
    sd::Vec2 initLocalScale{};
    bool isCatch = false;
    std::array<sd::Vec3, 4> randomRote{sd::Vec3{1, 0, 0}, sd::Vec3{1, 0.5f, 0},
                                       sd::Vec3{1, -0.5f, 0}, sd::Vec3{-1, 0, 0}};
    std::vector<float> runSpeedRote;
    /// The star it orbits, for that star's flight: a star put away (or handed out again
    /// elsewhere by its pool) lets the meteorite fly on.
    sd::EntityRef star;
    bool isMove = true;

    /// The resting scale of a whole meteorite (template: field.json yunshi.scale).
    float restScale = 1.58f;
    /// What a split leaves of a piece's scale.
    static constexpr float kPieceScale = 0.65f;
    /// Orbit speed about a capturing star, degrees per second.
    static constexpr float kOrbitSpeed = 6.0f;

private:
    sd::Routine explode();
    void setColliderEnabled(bool on);
    void showShape(bool piece, bool lower);
    bool firstActivationDone_ = false;
    int shapeIndex_ = -1;
};
