#pragma once
// The attract mode's side in the game scene: the title over the pilot bot's run ("SECTOR DRIFT
// 星区漂流", and how to leave), and the way out: any press of the player's, the wreck after a
// few seconds, or the demonstration's longest time, ends it (AttractRun::end).
#include "engine/scene/Behaviour.h"

class AttractOverlay : public sd::Behaviour {
public:
    /// The line under the title.
    static constexpr const char* kHint = "演示中 · 按任意键返回";

    void start() override;
    void update() override;

private:
    float seconds_ = 0;
    float wreck_ = 0;
};
