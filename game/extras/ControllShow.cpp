/*
 * Defines the shared instance pointer, null until an awake sets it.
 */
#include "game/extras/ControllShow.h"

ControllShow* ControllShow::instance = nullptr;
