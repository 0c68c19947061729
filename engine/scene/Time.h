#pragma once
// Simulated time lives in the core (engine/core/Time.h) so that routines, below the scene,
// can wait on it; the scene drives it. This header keeps `#include "engine/scene/Time.h"`
// working for the game and content code that reads the frame's time.
#include "engine/core/Time.h"
