#pragma once
// A marker behaviour some enemy templates carry; it has no steps of its own.
#include "engine/scene/Behaviour.h"

class IdleState : public sd::Behaviour {};
