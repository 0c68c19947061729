#pragma once
// Scene references other code looks up (all set by the scene builder).
#include "engine/scene/Behaviour.h"

class EntityConstant : public sd::Behaviour {
public:
    static EntityConstant* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    /// Shows the tutorial's coordinate markers 2 and 3.
    void showJiaochengZuobiao();

    sd::Entity* spaceStation1 = nullptr;
    /// The tutorial's own signal point (the Entity tagged "signalPoint").
    sd::Entity* signalPoint1 = nullptr;
    sd::Entity* jumpSystem = nullptr;
    /// Where the tutorial's signal point stands: its whole group (the point, its guards'
    /// points), hidden once the tutorial's signal has been delivered.
    sd::Entity* signalPointPostion = nullptr;
    sd::Entity* spaceMan = nullptr;
    sd::Entity* startGamePlayerPoint = nullptr;
    sd::Entity* jumpSystemHelpPoint = nullptr;
    sd::Entity* jioacheng_Zuobiao1 = nullptr;
    sd::Entity* jioacheng_Zuobiao2 = nullptr;
    sd::Entity* jioacheng_Zuobiao3 = nullptr;
};
