#pragma once
// One permanent module with its level and price table (saved in the module file).
#include <string>
#include <vector>

#include "engine/platform/JsonCodec.h"
#include "game/profile/MoudleType.h"

struct Moudle {
    std::vector<int> lv_conin;  // level-up prices in coins; from level L the price is entry L-1
    int lv = 0;
    MoudleType moudleType = MoudleType::NULL_;
    int needUpLvCoin = 0;
    std::string content;
    bool isInstall = false;
    SD_JSON_FIELDS(lv_conin, lv, moudleType, needUpLvCoin, content, isInstall)

    Moudle() = default;
    Moudle(int lv_, MoudleType type, int needUpLvCoin_, std::string content_, std::vector<int> lvCoin)
        : lv_conin(std::move(lvCoin)),
          lv(lv_),
          moudleType(type),
          needUpLvCoin(needUpLvCoin_),
          content(std::move(content_)) {}
};
