#pragma once
// The terminals by keyboard and gamepad. Taps work the buttons directly; this gives the same
// buttons to a player without a touch screen or a mouse, on the ship's terminal and on the
// station's console alike:
//   - an amber rim (the button's focusRing) marks the focused button of those on screen; the
//     arrows, Tab or the stick move it along the row (wrapping), Enter, Space or the gamepad's
//     A press it as a tap does (a page button's first press selects, the second opens the page);
//   - on a data page Esc or B go back to the briefing (the return button; the HUD leaves Esc
//     to the terminal then);
//   - the name prompt takes typing and Enter as the input field does, and gives the field its
//     focus back when Enter or a typed key finds it without. With a gamepad the name is spelt
//     arcade-style: the stick up and down turns the last letter through A-Z and 0-9, right (or
//     X) adds a letter, left (or B) rubs the last one out, A confirms.
// Every move and every letter clicks; the buttons click when pressed. A line at the top of the
// terminal says which keys do what. Nothing happens while another view has the keys (the
// pause, the layout panel: `blocked`; the name field gives up its focus meanwhile) or while the
// panel is closed. The rim is seen only while the player uses keys or a gamepad (a FocusRim on
// it): a tap hides it, the next key shows it again where the focus is (or where that key moved it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
}
namespace sd::ui {
class Text;
}

class ConsoleManger;
class TermailButton;

class TerminalFocus : public sd::Behaviour {
public:
    /// The letters the gamepad spells a name with, in turning order.
    static constexpr const char* kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr const char* kButtonKeys = "方向键/摇杆 选择   Enter/A 确认";
    static constexpr const char* kBackKeys = "   Esc/B 返回";
    static constexpr const char* kNameKeys = "键盘输入 Enter 确定 | 手柄：摇杆上下 选字  右 添字  B 删除  A 确定";

    void update() override;

    /// The focused button, or nullptr while none of the terminal's buttons is on screen.
    TermailButton* focused() const { return focused_; }

    // Designer fields.
    ConsoleManger* console = nullptr;
    std::vector<TermailButton*> terminalButtons;  // the ship's terminal
    std::vector<TermailButton*> stationButtons;   // the station's console
    std::function<bool()> blocked;                // another view has the keys
    sd::ui::Text* keysHint = nullptr;
    std::shared_ptr<const sd::AudioClip> moveSound;

    /// The name after one gamepad step: `turn` +1 / -1 turns the last letter (adding one when
    /// there is none), `add` appends "A", `rubOut` drops the last character; no longer than
    /// `limit` characters (0: no limit).
    static std::string spell(const std::string& name, int turn, bool add, bool rubOut, int limit);

private:
    /// The buttons that can be pressed now, left to right on the screen.
    std::vector<TermailButton*> candidates() const;
    bool nameEntry();
    void buttons(const std::vector<TermailButton*>& shown);
    void focusOn(TermailButton* b);
    void hint(const std::string& s);
    void click();

    TermailButton* focused_ = nullptr;
    TermailButton* lastChoice_ = nullptr;  // the page button focused last (back from a page)
    std::vector<TermailButton*> lastShown_;
    bool stickHeld_ = false;
    bool nameHeld_ = false;  // the name field gave its focus up to the pause
};
