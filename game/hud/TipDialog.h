#pragma once
// The tip strips that pop over the HUD. This first version carries the operations other code
// calls; the strips' looks come with the HUD overlays.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/hud/TipDialogType.h"

class TipDialog : public sd::Behaviour {
public:
    static TipDialog* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void pop(const std::string& text, float seconds, TipDialogType type);
    void closePop();
    /// Closes the strip of that kind over `seconds` (first version: forgets its text at once).
    void closePop(float seconds, TipDialogType type);
    void openPlayerHPpop();

    std::string lastText;
    TipDialogType lastType = TipDialogType::EnemyTip;
};
