#pragma once
// A marker behaviour the laser enemy's template carries; it has no steps of its own.
#include "engine/scene/Behaviour.h"

class RayLineIdleState : public sd::Behaviour {};
