#include "game/exploration/JumpSystem.h"

JumpSystem* JumpSystem::instance = nullptr;
