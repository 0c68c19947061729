#pragma once
// The wallet and the owned box items. One shared record, reached through Instance(); callers
// change it and then save it themselves (SaveSystem).
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JsonCodec.h"
#include "game/profile/PlayerSkin.h"

class PlayerData {
public:
    int coin = 0;
    int signalCoin = 0;
    PlayerSkin playerSkin = PlayerSkin::nomal;
    std::vector<int> haveItemIdList;
    // The saved fields, in declaration order.
    SD_JSON_FIELDS(coin, signalCoin, playerSkin, haveItemIdList)

    /// Not saved: false for a record read from a text without the list (Instance() then
    /// gives it an empty one).
    bool hasItemList = true;

    static PlayerData& Instance();
    /// Makes `record` the shared instance.
    static void setPlayerData(PlayerData record);

    void addCoin(int amount) { coin += amount; }
    void reduceCoin() { coin -= 1; }
    void addSignalCoin() { signalCoin += 1; }
    std::string ToString() const;

    /// Forgets the shared instance (tests, a new process).
    static void resetShared();

private:
    static std::unique_ptr<PlayerData>& shared();
};
