#include "game/upgrades/KillSystemManger.h"

KillSystemManger* KillSystemManger::instance = nullptr;
