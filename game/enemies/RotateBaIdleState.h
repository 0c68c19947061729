#pragma once
// A marker behaviour the turret's template carries; it has no steps of its own.
#include "engine/scene/Behaviour.h"

class RotateBaIdleState : public sd::Behaviour {};
