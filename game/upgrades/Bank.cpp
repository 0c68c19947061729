#include "game/upgrades/Bank.h"

#include "game/enemies/FSMabstract.h"
#include "game/profile/PlayerData.h"

void Bank::OnEnter() {
    PlayerData::Instance().coin = 0;
    FSMabstract::addBuffCoinPro = 0.1f;
}
