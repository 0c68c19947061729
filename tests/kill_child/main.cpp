// save_kill_child DATA_DIR: saves the profile over and over, as fast as it can, until it is
// killed. The kill test (tests/game/profile/SaveKillTest.cpp) starts it, kills it at a random
// moment and checks what is left. Each round n (counting on from what the files hold):
// the wallet (coin = n) and the module list (level n) saved together, the best results
// (score = n), the progress record (boxNum = n) and the owned items ([3, n]).
// After its first complete round it writes one line, "ready", to standard output, so that the
// test can time its kill from there however slowly this machine starts a process.
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: save_kill_child DATA_DIR\n"
                             "Saves the profile in DATA_DIR in a loop until killed (for the kill test).\n");
        return 2;
    }
    sd::Log::setConsoleEnabled(false);
    sd::DataFolder::setPath(argv[1]);
    SaveSystem& save = SaveSystem::Instance();
    save.setKey(sd::Settings{}.saveKey);
    save.loadProfile();
    int n = PlayerData::Instance().coin;
    bool told = false;
    for (;;) {
        ++n;
        PlayerData& wallet = PlayerData::Instance();
        wallet.coin = n;
        MoudleList modules;
        modules.moudles.push_back(Moudle(n, MoudleType::HP, 10, "生命", {120, 150}));
        save.Save_Player_And_MoudleList(wallet, modules);
        CountData& best = CountData::Instance();
        best.setScore(n);
        save.Save_Count_Data(best);
        GameData& progress = GameData::Instance();
        progress.boxNum = n;
        save.Save_Game_Data(progress);
        save.Save_HaveInitItemList_Data2({3, n});
        if (!told) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            told = true;
        }
    }
}
