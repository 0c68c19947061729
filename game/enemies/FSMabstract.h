#pragma once
// The shared base of the enemy kinds. This first version carries only the drop bonus the
// Bank buff raises; the enemies' state machines, damage and death come with the enemies.
#include "engine/scene/Behaviour.h"

class FSMabstract : public sd::Behaviour {
public:
    /// Added to every enemy's chance to drop a coin (0 at the start of a run; 0.1 once the
    /// Bank buff is installed). Shared by every enemy of the scene.
    static float addBuffCoinPro;
};
