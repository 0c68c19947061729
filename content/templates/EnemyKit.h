#pragma once
// What every enemy template shares (content/data/enemies.json): the values of one enemy kind,
// and the body all kinds are built on (sprite, explosion as the first child, launch point,
// rigid body and box, path finding and the attribute record). Each kind adds its own state
// machine and parts on top.
#include <string>

#include "engine/core/Vec2.h"

class EmenyAttribute;

namespace sd {
class Entity;
class JsonReader;
class Scene;
}  // namespace sd

namespace content {

// Draw order of the field: background pieces below zero, enemies over meteorites, bullets and
// markers on top.
inline constexpr int kEnemyOrder = 10;
inline constexpr int kExplosionOrder = 12;
inline constexpr int kMarkerOrder = 30;

/// One enemy template's values.
struct EnemyDef {
    std::string name;
    std::string sprite;
    float width = 1;
    int HP = 3;
    float rangeOffset = 6;
    float coinProbability = 0.3f;
    int levelType = 0;
    float scale = 1;
    float moveSpeed = 2;
    float turnSpeed = 200;
    float keepDistance = 2;
    sd::Vec2 box{1, 1};
};

struct EnemyArt {
    std::string explosion;
    float explosionWidth = 0.34f;
    float explosionRest = 0.6f;
};

/// The shared values of one entry (errors name the file and the key).
EnemyDef readEnemy(const sd::JsonReader& r);
EnemyArt readEnemyArt(const sd::JsonReader& data);

/// The body every kind is built on; returns the Entity, its record in `record`.
sd::Entity& buildEnemyBody(sd::Scene& s, const EnemyDef& d, const EnemyArt& art,
                           EmenyAttribute*& record);

/// Hands an enemy body's machine its designer values (enemy_tuning.json): the shared ones to
/// any kind, its own to the kinds that have a section. Templates call it once the machine is
/// attached.
void applyEnemyTuning(sd::Entity& body);

/// The flash enemy, the bomber, the laser enemy, the turret and the spread-shot gunner, under
/// their pools' template names.
void registerSpecialEnemyTemplates(const sd::JsonReader& data, const EnemyArt& art);

/// The timed bombs a designer laid in the main field (enemies.json "bombs"), as children of
/// `field` at their places (local to it).
void placeFieldBombs(sd::Scene& s, sd::Entity& field);

}  // namespace content
