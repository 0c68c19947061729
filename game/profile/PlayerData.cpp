/*
 * Holds the shared wallet record, created on first use and replaced whole by setPlayerData.
 */
#include "game/profile/PlayerData.h"

std::unique_ptr<PlayerData>& PlayerData::shared() {
    static std::unique_ptr<PlayerData> s;
    return s;
}

PlayerData& PlayerData::Instance() {
    auto& s = shared();
    if (!s) {
        s = std::make_unique<PlayerData>();
        s->playerSkin = PlayerSkin::nomal;
    }
    // Checked on every access because setPlayerData may install a record without the list; setting
    // the flag makes the clearing happen once.
    if (!s->hasItemList) {
        s->haveItemIdList.clear();
        s->hasItemList = true;
    }
    return *s;
}

void PlayerData::setPlayerData(PlayerData record) { shared() = std::make_unique<PlayerData>(std::move(record)); }

std::string PlayerData::ToString() const {
    return "coin=" + std::to_string(coin) + "    signalCoin=" + std::to_string(signalCoin);
}

void PlayerData::resetShared() { shared().reset(); }
