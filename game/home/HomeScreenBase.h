#pragma once
// What the two home screens (the current NewMainMenuView and the older MainMenuView) do alike:
// while one lives it is the panels' home screen (HomeScreenPort); it shows the one pop-up that
// slides up from below the screen, holds and slides back; it counts the wallet up; it readies
// the rewarded video at creation; it walks a marker along a column of buttons with Tab, the
// arrows and the gamepad's stick; and it lets the game scene it loads in the background in
// when a run starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/meta/HomeScreenPort.h"

namespace sd {
class Entity;
class SceneLoad;
}  // namespace sd
namespace sd::ui {
class Button;
class Text;
}  // namespace sd::ui

class HomeScreenBase : public sd::Behaviour, public HomeScreenPort {
public:
    /// Local y of the pop-up out of sight, below the screen's bottom edge.
    static constexpr float kPopHiddenY = -288.3f;

    /// Ignored while a pop-up shows; otherwise up to its place over 0.4 s (ease in-out sine),
    /// held `seconds`, back down over 0.4 s.
    void openPop(const std::string& text, float seconds) override;

    // --- designer fields
    sd::Entity* pop = nullptr;  // the pop-up box
    sd::ui::Text* popText = nullptr;
    bool ispop = false;  // a pop-up is showing
    sd::Entity* viewButtonDi = nullptr;  // the marker beside the last chosen button of the column

protected:
    /// `popShownY`: the pop-up's local y while it shows.
    explicit HomeScreenBase(float popShownY) : popShownY_(popShownY) {}

    /// At creation: the panels' home screen from now on, and the rewarded video of `placement`
    /// initialised and loading.
    void becomeCurrent(const std::string& placement);
    /// When the screen goes: no longer the panels' home screen.
    void stopBeingCurrent();

    /// The counter shows 0, then counts up to `to` over `seconds` (the floor of the value).
    static void countUp(sd::ui::Text* t, float to, float seconds);

    /// The marker goes beside `button` (its height) and the focus onto it when it is one of
    /// `column`.
    void markButton(const std::vector<sd::ui::Button*>& column, sd::ui::Button* button);
    /// This frame's step along the column: +1 for Tab, Down or the stick pushed down, -1 for Up
    /// or the stick pushed up (one step a push), else 0.
    int columnStep();
    /// Marks the shown button of `column` `step` places on from the focused one (wrapping; from
    /// none, the first or the last).
    void moveFocus(const std::vector<sd::ui::Button*>& column, int step);
    /// The focused button of `column`, or nullptr when none is.
    sd::ui::Button* focused(const std::vector<sd::ui::Button*>& column) const;

    /// Lets the background load of the game scene in, or loads the scene now without one (or
    /// for the daily sector, which is built from its own seed).
    static void letRunIn(const std::shared_ptr<sd::SceneLoad>& load);

    int focus_ = -1;

private:
    float popShownY_;
    bool stickHeld_ = false;
};
