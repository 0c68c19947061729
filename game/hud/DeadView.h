#pragma once
// The ship's death: the game-over sound, the run held and over, a second of jammed screen,
// then the black dead view with the game-over panel and no controls. hideDeadView is the
// revival. UIManger::showDeadView / hideDeadView drive it.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class DeadView : public sd::Behaviour {
public:
    /// Seconds of the jam effect before the dead view opens.
    static constexpr float kJamSeconds = 1.0f;

    void showDeadView();
    void hideDeadView();
    void jamEffect();
    void hideJamEffect();

    sd::Entity* jamEffectView = nullptr;
    /// The dead view; the game-over panel is opened inside it.
    sd::Entity* deadView = nullptr;
    /// The run's score shown on the panel, from the wave director and the run.
    int score = 0;

private:
    sd::Routine deadRoutine();
    sd::RoutineHandle routine_;
};
