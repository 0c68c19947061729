#include "game/upgrades/DeathBlow.h"

void DeathBlow::OnEnter() {
    // Held, not applied: the ship looks for it when it is hit.
}
