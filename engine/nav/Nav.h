#pragma once
// The navigation module in one include: the grid graph, the path query, the follower and
// the destination holder. Read NavGrid.h for how cells are baked and paths found, and
// NavFollower.h for the movement rules.
#include "engine/nav/NavDestinationSetter.h"
#include "engine/nav/NavFollower.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
