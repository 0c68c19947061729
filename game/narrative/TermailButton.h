#pragma once
// A button of the ship's terminal or the station's console. Page buttons (Choose) select on
// their first tap and act from their second tap on: the data files open their pages and tell
// the robot's reaction (their labels turn "（已读）"), the station's buttons inject the signal or
// sweep the star map. Return goes back to the briefing; Start begins play (the ship's terminal)
// or the warp (the station, once the signal is injected). What changes the screen is the
// host's to do (TerminalHost); without a host a tap only changes the button itself. Every tap
// clicks (clickSound). Keys and the gamepad reach the buttons through TerminalFocus, which
// shows its highlight on the button's focusRing.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/narrative/ButtonNo.h"
#include "game/narrative/ButtonType.h"

namespace sd {
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui

class TerminalHost;

class TermailButton : public sd::Behaviour {
public:
    /// Takes its page text and finds its group's start and return buttons.
    void awake() override;
    /// Binds its click.
    void start() override;

    /// What a tap does (the button's click, or a test's).
    void onClick();
    /// The station's warp start is armed with this label.
    void ChangeButtonText(const std::string& txt);

    /// The page of a data file (Ct1-Ct3); "" for the others.
    static std::string pageOf(ButtonNo no);

    // Designer fields.
    std::vector<TermailButton*> buttons;  // the buttons of its group, itself included
    ButtonType buttonType = ButtonType::Choose;
    ButtonNo buttonNo = ButtonNo::Ct1;
    float time = 6.0f;  // seconds its page is typed over (a wipe always types over 6 s)
    TerminalHost* host = nullptr;  // the console it sits on
    sd::Entity* focusRing = nullptr;  // the keyboard's highlight around it, off until focused
    std::shared_ptr<const sd::AudioClip> clickSound;

    // Set at creation.
    std::string content;
    TermailButton* startButton = nullptr;
    TermailButton* returnButton = nullptr;

    // State.
    ButtonNo nowButtonNo = ButtonNo::Ct1;  // on the return button: the page last shown
    bool endHelp = false;                  // the warp may start
    TermailButton* oldClickButton = nullptr;

    sd::ui::Text* label() const;
    sd::ui::Image* image() const;
    /// On screen and pressable (its Entity active, its Button interactable).
    bool pressable() const;
    /// Presses it as a tap would (its Button's click).
    void press();
    void showFocus(bool on);

private:
    void highlight(bool on);
    void choose();
    void act();
};
