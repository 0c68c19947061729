#pragma once
// The story opening, played over the tutorial run when the logo splash starts it (a first
// start). Terminal lines are typed one after another: the failure notice (4.5 s), the clock
// prompt (1.5 s), the local time of day as hh:mm:ss (0.8 s), then the number flicker stops and
// the system call is typed (1.2 s); then the animator is switched on and the five texts fade
// out over 1 s. Meanwhile a number of three digits 1-5 flickers every 0.2 s and the ship's tip
// types "..." fifteen times; the screen glitches for its first 1.2 s. The opening ends with its
// animation (the panel goes away), or at once on any key, tap, click or pad button.
//
// It also keeps the designers' test hooks: with a bubble list (cpm) each Space adds the next of
// ten test lines on a random side, wrapping after the last; oneTalk opens the boxed dialog.
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class Entity;
struct LocalDateTime;
}  // namespace sd
namespace sd::ui {
class Text;
}
class ChatPanelManager;

class OpenScene : public sd::Behaviour {
public:
    /// Set by the logo splash when it starts the tutorial: the next game scene plays the
    /// opening. Cleared when an opening takes it.
    static bool playNext;

    /// The clock line: "09:05:07" for 9 h 5 min 7 s.
    static std::string clockLine(const sd::LocalDateTime& t);
    /// The test line `i` (0..9): the placeholder word repeated 1, 2, 3, 4, 5, 6, 7, 7, 8, 16
    /// times.
    static std::string testLine(int i);

    void awake() override;
    void start() override;
    void update() override;

    /// Adds the next test line as a bubble on a random side.
    void addTestBubble();
    /// The boxed dialog test (an editor binding; no caller in code).
    void oneTalk();
    /// Ends the opening now: the panel goes, the run underneath carries on.
    void skip();

    static constexpr float kAnimationSeconds = 1.0f;  // the closing animation, then the end
    static constexpr float kGlitchSeconds = 1.2f;     // the glitch at the start

    // Designer fields.
    ChatPanelManager* cpm = nullptr;
    sd::Entity* player = nullptr;
    sd::Entity* earth = nullptr;
    sd::ui::Text* oneText = nullptr;
    sd::ui::Text* twoText = nullptr;
    sd::ui::Text* threeText = nullptr;
    sd::ui::Text* fourText = nullptr;
    sd::ui::Text* randText = nullptr;
    sd::Entity* animator = nullptr;  // its Animator is switched on at the end
    sd::Entity* glitch = nullptr;    // a glitch driver, on for the first kGlitchSeconds
    /// Ignore presses (the designers' test scene uses the keys).
    bool skippable = true;

    std::vector<std::string> dialogue;
    int count = 0;
    bool randEnd = false;

    /// True once the opening has ended.
    bool ended() const { return ended_; }

private:
    sd::Routine intro();
    sd::Routine flicker();
    void type(sd::ui::Text* t, const std::string& s, float seconds);
    void finish();
    bool ended_ = false;
    bool skipping_ = false;
};
