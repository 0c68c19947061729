/*
 * Both values are overwritten, not accumulated, so entering again does not stack the bonus.
 */
#include "game/upgrades/Bank.h"

#include "game/enemies/FSMabstract.h"
#include "game/profile/PlayerData.h"
#include "game/upgrades/BuffKinds.h"

void Bank::OnEnter() {
    PlayerData::Instance().coin = 0;
    FSMabstract::addBuffCoinPro = amount("drop_bonus");
}

SD_REGISTER_BUFF(Bank)
