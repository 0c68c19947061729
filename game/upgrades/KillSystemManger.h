#pragma once
// The kill-streak display on the HUD: at each kill the number pops in with an icon; the streak
// breaks when the ship is hit or 8 seconds after the last pop, and the number slides away.
// Display only: nothing else reads the streak. It hears the kills (EnemyDestroyed, before the
// wave director) and the ship's hits (ShipHurt) on the run's channel. One per game scene, published in `instance`.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/flow/RunEventChannel.h"

namespace sd::ui {
class Text;
class Image;
}  // namespace sd::ui

class KillSystemManger : public sd::Behaviour {
public:
    static KillSystemManger* instance;
    /// Seconds without a kill, counted from the end of the last pop, that break the streak.
    static constexpr float kBreakSeconds = 8.0f;

    void awake() override;
    void onDestroy() override;
    /// Shows a streak of 1 at the start of the scene (it breaks 8 s after its pop).
    void start() override;
    void update() override;

    /// One more kill: the number slides in (local x 1), pops to scale 5 and settles at 3.5; the
    /// 8-second clock starts when the pop is done.
    void addKill();
    /// The streak breaks: back to 0 and the number slides out to local x 83.7.
    void stopKill();
    void clearKillTime();

    int nowKill = 0;
    sd::ui::Text* killText = nullptr;   // scene
    sd::ui::Image* killIcon = nullptr;  // scene
    bool isKill = false;
    bool isTimer = false;
    float killTime = 0;  // seconds since the last pop ended

private:
    void slide(float x, float seconds);
    sd::Tween slide_;
    RunEventChannel::Subscription killSub_, hurtSub_;
};
