#pragma once
// What the home screen's panels (box opening, modules, later the loadout and the skins) ask
// of the home screen around them: its pop-up, its box counter, its desk icons, its start
// buttons and its wallet counters. The panels sit below the home screen in the game's order,
// so they reach it through this interface; the live home screen sets `current` at creation
// and clears it when it goes. Without a home screen the panels still work (tests, a panel
// shown alone): the box counter is lowered and saved here, and the rest is skipped.
#include <string>

class HomeScreenPort {
public:
    virtual ~HomeScreenPort() = default;

    /// The home screen's one pop-up message, held `seconds`; dropped while another shows.
    virtual void openPop(const std::string& text, float seconds) = 0;
    /// GameData.boxNum -= 1, saved, and the box counter retyped.
    virtual void reduceBoxNum() = 0;
    virtual void showDeskIcons() {}
    virtual void closeDeskIcons() {}
    virtual void showStartAndJiku() {}
    virtual void hideStartAndJiku() {}
    /// The wallet counters count up from 0 to the values (0: the wallet's own value).
    virtual void updateCoinAndSinalShow(int coin, int signalCoin) { (void)coin, (void)signalCoin; }
    /// Activates the game scene for the run (the loadout's end).
    virtual void StartGame() = 0;

    /// The live home screen, or nullptr.
    static HomeScreenPort* current;

    // What a panel calls: the live home screen's operation, or the fallback described above.
    static void pop(const std::string& text, float seconds);
    static void useUpBox();
    static void deskIcons(bool shown);
    static void startAndJiku(bool shown);
    static void walletCounters();
    static void startGame();
};
