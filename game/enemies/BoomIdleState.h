#pragma once
// A marker behaviour the bomber's template carries; it has no steps of its own.
#include "engine/scene/Behaviour.h"

class BoomIdleState : public sd::Behaviour {};
