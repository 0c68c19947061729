#pragma once
// Kept for scene objects that carry it: it has no steps of its own.
#include "engine/scene/Behaviour.h"

class RandomAnimController : public sd::Behaviour {};
