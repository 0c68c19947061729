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

    bool handleShown = true;
    GameSance sance = GameSance::SkySpace;
    std::string bannerText;
    int xingQu = 0;
};
