#pragma once
// The game-over view inside the dead view: when the ship is destroyed it sums up the run
// (sector, kills, coins and signal coins, play time), scores and grades it, fills the box
// progress bar a little, and offers either a rewarded video that revives the ship (at most
// twice in a game scene) or the way home, which pays the run's coins into the profile (saved
// before the home scene loads) and uploads the score in the background.
//
// Timing: the set-up runs the first time the view opens in a game scene; `box` runs 1.5 s
// after it, and `textAnim` 0.8 s after that when no box was completed. Every opening plays the
// view's opening animation (0.4 s), whose end calls OpenmAnimAfter, which shows the statistics
// and records them; so a run revived and destroyed again shows fresh numbers, but earns its box
// progress once.
#include <optional>
#include <string>

#include "engine/platform/Subscription.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class Entity;
struct RewardedVideoEvent;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui

class GameOverViewEffect : public sd::Behaviour {
public:
    static GameOverViewEffect* instance;
    /// The view's title when the tutorial's run ends (at its warp, not in a wreck).
    static constexpr const char* kTutorialTitle = "本次行动结束";

    /// The dead view on the HUD canvas, built on first use, opened (or opened again).
    static GameOverViewEffect& open(sd::Entity& canvas);

    GameOverViewEffect();
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;

    /// The run's score: the whole part of kills x 0.8 + coins x 0.2 (single precision).
    static int score(int kills, int coins);
    /// The grade letter: 1-29 "C", 30-99 "B", 100-199 "A"; nothing for 0 or less and 200 up.
    static std::optional<std::string> grade(int score);
    /// Whole seconds as "hh:mm:ss", two digits each (days are not shown).
    static std::string sec_to_hms(long long duration);
    /// This run's box progress: 1 in the tutorial, else r x 0.01 + min(score x 0.1, 0.2)
    /// with r in 0..9.
    static double boxGain(int score, int r, bool tutorial);
    /// Best sector and score into CountData (each keeps the larger value), saved; a daily
    /// sector's score goes to the day's best instead.
    static void recordRun();
    static void keepBest(int score, int sector);

    /// The opening animation's end: shows the statistics.
    void OpenmAnimAfter();
    void showText();
    void box();
    void textAnim();
    /// reStartButton: a rewarded video, or the robot's refusal after two revivals.
    void revive();
    /// backButton: pays out, saves, uploads the score and loads the home scene.
    void goHome();

    // Designer fields (built by open()).
    std::string Ad_Id;
    int isAD = 1;
    int score_ = 0;
    sd::ui::Text* text = nullptr;
    sd::ui::Text* text1 = nullptr;
    sd::ui::Text* text2 = nullptr;
    sd::ui::Text* text3 = nullptr;
    sd::ui::Text* scoreText = nullptr;
    sd::Entity* defenText = nullptr;
    sd::Entity* iamge1 = nullptr;
    sd::Entity* iamge2 = nullptr;
    sd::ui::Text* pingjiaText = nullptr;
    sd::ui::Text* pingjiaTextShadow = nullptr;
    sd::Entity* boxJindu = nullptr;
    sd::ui::Text* boxJindu_Text = nullptr;
    sd::ui::Text* boxJindu_Text_benci = nullptr;
    sd::Entity* boxPanel = nullptr;
    sd::Entity* boxItem = nullptr;
    sd::ui::Button* reStartButton = nullptr;
    sd::ui::Button* backButton = nullptr;
    sd::Entity* deadHelpView = nullptr;
    sd::Entity* panel = nullptr;  // the part the opening animation scales in
    float bc2 = 0;
    float boxjindu2 = 0;

    /// Set once the box result is known (the animator flag "showDeadData").
    bool showDeadData = false;
    int rewardsGranted() const { return isAD - 1; }

private:
    void setUp();
    void build();
    void onReward(const sd::RewardedVideoEvent& e);
    void say(const std::string& line, float seconds);
    bool setUp_ = false;
    bool leaving_ = false;
    sd::Subscription rewardSub_;
};
