/*
 * Hands the stored page to the finished callback, if one is set.
 */
#include "game/narrative/ClearPingmu.h"

ClearPingmu* ClearPingmu::instance = nullptr;

void ClearPingmu::ClearFinish() {
    if (finished) finished(content, time, buttonShowType);
}
