#pragma once
// The screen layout setting. One shared record, reached through Instance().
#include <memory>

#include "engine/platform/JsonCodec.h"

class GameSet {
public:
    /// 0..1 from the in-run layout slider (the interface's width-or-height match), or 1, 2, 3
    /// for the home screen's large, middle and small buttons.
    double ScreenSize = 0;
    SD_JSON_FIELDS(ScreenSize)

    static GameSet& Instance();
    static void setGameSet(GameSet record);
    static void resetShared();

private:
    static std::unique_ptr<GameSet>& shared();
};
