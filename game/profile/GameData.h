#pragma once
// Progress: tutorial flags, skins, installed modules, boxes, the leaderboard name and the date
// of the last daily sign-in. One shared record, reached through Instance().
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JsonCodec.h"
#include "game/profile/MoudleType.h"
#include "game/profile/PlayerSkin.h"

class GameData {
public:
    std::string qiandaoDate;  // "yyyy-MM-dd" of the last sign-in, empty if never
    bool normalSkin = false;
    bool skin1 = false;
    bool skin2 = false;
    PlayerSkin useSkin = PlayerSkin::nomal;
    MoudleType useMoudleType1 = MoudleType::NULL_;
    double moudleHP = 0;
    double moudleSpeed = 0;
    MoudleType useMoudleType2 = MoudleType::NULL_;
    bool isEndHelp = false;
    std::string playerName;  // empty until registered on the leaderboard
    bool oneEndHelp = false;
    double boxjindu = 0;  // progress to the next box, 0 <= x < 1
    int boxNum = 0;
    // The saved fields, in declaration order.
    SD_JSON_FIELDS(qiandaoDate, normalSkin, skin1, skin2, useSkin, useMoudleType1, moudleHP,
                   moudleSpeed, useMoudleType2, isEndHelp, playerName, oneEndHelp, boxjindu, boxNum)

    /// The shared record; made with normalSkin = true on first use.
    static GameData& Instance();
    static void setGameData(GameData record);
    /// True when the player has signed in today (reloads the record from its file first).
    bool verifyIsQiandao();
    /// How verifyIsQiandao reloads the record from its file: the save system installs its load
    /// when it starts (the records sit below it and never call it themselves). Before that,
    /// nothing was read yet and the check looks at the record as it is.
    static void setReloadFromFile(std::function<void()> reload);
    /// Today's local date as "yyyy-MM-dd".
    static std::string todayText();

    static void resetShared();

private:
    static std::unique_ptr<GameData>& shared();
    static std::function<void()>& reloadFromFile();
};
