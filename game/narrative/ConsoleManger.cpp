#include "game/narrative/ConsoleManger.h"

ConsoleManger* ConsoleManger::instance = nullptr;
