#include "game/narrative/ClearPingmu.h"

#include "game/narrative/ConsoleManger.h"

ClearPingmu* ClearPingmu::instance = nullptr;

void ClearPingmu::ClearFinish() {
    if (ConsoleManger::instance) ConsoleManger::instance->ClearSanceFinish(content, time, buttonShowType);
}
