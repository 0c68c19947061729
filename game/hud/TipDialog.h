#pragma once
// The tip strips that pop over the HUD. This first version carries the operations other code
// calls; the strips' looks come with the HUD overlays.
#include <string>

#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"
#include "game/hud/TipDialogType.h"

class TipDialog : public sd::Behaviour {
public:
    static TipDialog* instance;
    /// Publishes itself and listens to the run: the enemies left, the ship's hits, a new sector.
    void awake() override;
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

private:
    std::vector<RunEventChannel::Subscription> news_;
};
