#pragma once
// The HUD controller of the game scene. This first version carries the operations the run
// flow and the ship call: the control widgets are switched on and off for real (the ship's
// on-screen controls exist), the rest keeps simple state that the HUD's widgets will show.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/flow/GameSance.h"
#include "game/hud/BorderEffectType.h"

class UIManger : public sd::Behaviour {
public:
    static UIManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    // --- run flow
    /// Hides the joystick, the fire and dash buttons and the restriction control; the ship
    /// stops taking the joystick.
    void hideHandleUI();
    /// Shows them again and gives the joystick back to the ship.
    void showHanleUI();
    void showLayoutPanel();
    void hideClear();
    void changeSkyScane();
    void changeSpaceManScane();
    void ChangeSance(GameSance s);
    void showBanner(const std::string& content, int type);
    void updateXingQuView(int sector);

    // --- the ship
    void UpdateHpShow(float hp);
    void UpdateHpShow(bool reduce, float amount);
    void ScreenBorderEffect(BorderEffectType type);
    /// Death: the game-over sound, the run held and marked dead (the views come with the HUD).
    void showDeadView();
    /// Level bar: one more point / back to empty; the level number.
    void AddPlayerLV(float f);
    void clearPlayerLVShow(float f);
    void updatePlayerLV(int level);
    /// Level-up cards (they come with the HUD; this version counts the requests).
    void showBufView();
    /// The restriction control: usable / not usable; the outer frame; the device's end.
    void showXianzhiButton();
    void hideXianzhiButton();
    void showWaiBianKuang();
    void closeXianzhi();
    void showHelpJiaocheng();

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

    // Designer fields: the control widgets shown by showHanleUI.
    sd::Entity* fixedJoystick = nullptr;
    sd::Entity* attButton = nullptr;
    sd::Entity* missButton = nullptr;
    sd::Entity* xianzhiButton = nullptr;

    // State the HUD's widgets will show.
    bool handleShown = true;
    GameSance sance = GameSance::SkySpace;
    std::string bannerText;
    int xingQu = 0;
    float shownHp = 0;
    int hpReduceCount = 0;
    BorderEffectType lastBorderEffect = BorderEffectType::Red;
    int borderEffectCount = 0;
    int deadViewCount = 0;
    float levelBar = 0;  // experience points shown on the level bar
    int shownLevel = 0;
    int bufViewCount = 0;
    bool xianzhiButtonUsable = false;
    bool waiBianKuangShown = true;
    int closeXianzhiCount = 0;
    int helpJiaochengCount = 0;
    int guanQia_needKillNum = 0;
    int shownKillNum = 0;
    int shownGuanqiaKilled = 0;
    int shownGuanqiaNeed = 0;
    sd::Entity* navigationTarget = nullptr;
    int backGroundChanges = 0;
    bool helpJiaocheng2Shown = false;
};
