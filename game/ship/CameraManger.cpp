#include "game/ship/CameraManger.h"

CameraManger* CameraManger::instance = nullptr;
