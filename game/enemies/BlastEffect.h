#pragma once
// A one-off blast cloned where a bomber blows: it grows from a spark to its full size while it
// fades, then removes itself (its Entity is not pooled).
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class BlastEffect : public sd::Behaviour {
public:
    void start() override;

    /// Seconds of the whole effect.
    float seconds = 0.6f;

private:
    sd::Routine play();
};
