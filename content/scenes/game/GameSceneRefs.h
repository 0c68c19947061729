#pragma once
// What the sections of the game scene's builder hand each other: the scene, the managers and
// the key Entities made so far. Sections run in a fixed order (GameScene.cpp); a later
// section may read what an earlier one made.
#include "game/flow/PoolKinds.h"

namespace sd {
class Scene;
class Entity;
class EntityTemplate;
}  // namespace sd

class GameManger;
class PoolManger;
class EntityConstant;
class EnemyMaveManger;
class PlayerManger;
class AudioManger;

namespace sd::ui {
class Joystick;
class Slider;
}  // namespace sd::ui

namespace content {

struct GameSceneRefs {
    sd::Scene* scene = nullptr;
    sd::Entity* managers = nullptr;  // holder of the scene's manager behaviours
    GameManger* gameManger = nullptr;
    PoolManger* pools = nullptr;
    EntityConstant* constants = nullptr;
    EnemyMaveManger* waves = nullptr;

    sd::Entity* mainArea = nullptr;      // the main play area's holder
    sd::Entity* tutorialArea = nullptr;  // the tutorial's holder
    sd::Entity* camera = nullptr;
    sd::Entity* ship = nullptr;
    PlayerManger* player = nullptr;
    sd::Entity* hud = nullptr;  // the HUD canvas

    // The ship's on-screen controls (the HUD shows and hides them).
    sd::Entity* controls = nullptr;  // their canvas
    sd::ui::Joystick* joystick = nullptr;
    sd::Entity* fireButton = nullptr;
    sd::Entity* missButton = nullptr;
    sd::ui::Slider* xianzhiGauge = nullptr;  // the restriction gauge
    AudioManger* audio = nullptr;

    /// Adds a pool for a template, bound to a pooled kind, to a group of the pool manager.
    void addPool(PoolGroup group, PoolType type, const sd::EntityTemplate& tpl, int size);
    /// Adds a pool for a template that is named by no kind (bullets carried by a weapon).
    void addPool(PoolGroup group, const sd::EntityTemplate& tpl, int size);
    /// True when a pool is already bound to that kind.
    bool hasPool(PoolType type) const;
};

}  // namespace content
