#include "game/exploration/SpaceMan.h"

SpaceMan* SpaceMan::instance = nullptr;
