#pragma once
// The record lives in flow, next to the weighted draw that reads it.
#include "game/flow/MaveEnemyInfo.h"
