#pragma once
// The module records are saved with the profile and live there.
#include "game/profile/MoudleType.h"
