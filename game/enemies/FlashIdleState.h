#pragma once
// A marker behaviour the flash enemy's template carries; it has no steps of its own.
#include "engine/scene/Behaviour.h"

class FlashIdleState : public sd::Behaviour {};
