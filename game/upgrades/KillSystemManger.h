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

    /// The number's scale at rest and at the height of its pop.
    static constexpr float kRestScale = 3.5f, kPopScale = 5.0f;
    /// Seconds the pop takes to its height.
    static constexpr float kPopSeconds = 0.22f;
    /// Local x of the number's left edge when it shows (a number that fits its room) and when
    /// it has slid away past the screen's edge.
    static constexpr float kShownX = 1.0f, kHiddenX = 83.7f;

    /// One more kill: the number slides in (local x 1, or further left when its digits need it:
    /// restX), pops to scale 5 and settles at 3.5; the 8-second clock starts when the pop is done.
    void addKill();
    /// The streak breaks: back to 0 and the number slides out to local x 83.7.
    void stopKill();
    /// Where the number rests while it shows: local x 1, moved left by as much as its digits at
    /// the pop's scale reach past `killRoom`, so a long streak grows leftwards and stays whole
    /// on the screen. Where it slides away to is the same for every streak (its left edge goes
    /// past the screen's edge).
    float restX() const;
    void clearKillTime();

    int nowKill = 0;
    sd::ui::Text* killText = nullptr;   // scene
    sd::ui::Image* killIcon = nullptr;  // scene
    /// Canvas pixels the number may take right of local x 1 at the pop's scale before it would
    /// leave the screen (the HUD builder knows how far the edge is); 0: no limit.
    float killRoom = 0;
    bool isKill = false;
    bool isTimer = false;
    float killTime = 0;  // seconds since the last pop ended

private:
    void slide(float x, float seconds);
    sd::Tween slide_;
    RunEventChannel::Subscription killSub_, hurtSub_;
};
