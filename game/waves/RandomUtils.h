#pragma once
// The random and rotation utilities serve every subsystem and live in flow.
#include "game/flow/RandomUtils.h"
