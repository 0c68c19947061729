#pragma once
// The HUD controller of the game scene. This first version carries the operations the run
// flow calls; the HUD's widgets and their behaviour come with the HUD.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/flow/GameSance.h"

class UIManger : public sd::Behaviour {
public:
    static UIManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void hideHandleUI();
    void showHanleUI();
    void showLayoutPanel();
    void hideClear();
    void changeSkyScane();
    void changeSpaceManScane();
    void ChangeSance(GameSance s);
    void showBanner(const std::string& content, int type);
    void updateXingQuView(int sector);
    void UpdateHpShow(float hp);
    void UpdateHpShow(bool reduce, float amount);

    // --- wave readouts, navigation and backdrop (the wave director calls them). This first
    // version keeps the values the HUD will show: the kill count, the sector goal, the Entity
    // the navigation sign points at, and how many times a new backdrop was asked for.
    /// Shows a kill count.
    void fluashKillNum(int num);
    /// Shows `killed` of `needKill` kills for the sector's goal.
    void flush_Guanqia_kill(int killed, int needKill);
    /// Points the navigation sign at an Entity (the warp device, the signal point).
    void OpenNavigation(sd::Entity* target);
    void CloseNavigation();
    /// Picks a new backdrop for the sector (the index is not used).
    void changeBackGround(int index);
    /// The second tutorial page, shown when the tutorial boss dies.
    void showHelpJiaocheng2();

    bool handleShown = true;
    GameSance sance = GameSance::SkySpace;
    std::string bannerText;
    int xingQu = 0;
    int guanQia_needKillNum = 0;
    int shownKillNum = 0;
    int shownGuanqiaKilled = 0;
    int shownGuanqiaNeed = 0;
    sd::Entity* navigationTarget = nullptr;
    int backGroundChanges = 0;
    bool helpJiaocheng2Shown = false;
};
