#include "game/narrative/TerminalFocus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/TermailButton.h"

using sd::Input;
using sd::Key;

namespace {

constexpr float kStickPush = 0.6f;  // how far the stick must go to count as a step

float screenX(const TermailButton& b) {
    const auto* rt = sd::ui::RectTransform::of(b.entity());
    if (!rt) return b.entity().position().x;
    const auto c = rt->worldCorners();
    return (c[0].x + c[2].x) * 0.5f;
}

bool contains(const std::vector<TermailButton*>& v, const TermailButton* b) {
    return std::find(v.begin(), v.end(), b) != v.end();
}

bool confirmPressed() {
    return Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::gamepadButtonDown(Input::kPadA);
}

}  // namespace

std::string TerminalFocus::spell(const std::string& name, int turn, bool add, bool rubOut, int limit) {
    std::u32string s = sd::utf8::decode(name);
    const std::u32string letters = sd::utf8::decode(kNameLetters);
    const bool room = limit <= 0 || static_cast<int>(s.size()) < limit;
    if (rubOut) {
        if (!s.empty()) s.pop_back();
    } else if (add) {
        if (room) s.push_back(letters.front());
    } else if (turn != 0) {
        if (s.empty()) {
            if (room) s.push_back(turn > 0 ? letters.front() : letters.back());
        } else {
            // A character that is not a letter of the wheel (typed on a keyboard) turns to its
            // first or last letter.
            const auto at = letters.find(s.back());
            const int n = static_cast<int>(letters.size());
            const int i = at == std::u32string::npos ? (turn > 0 ? 0 : n - 1)
                                                     : ((static_cast<int>(at) + turn) % n + n) % n;
            s.back() = letters[static_cast<std::size_t>(i)];
        }
    }
    return sd::utf8::encode(s);
}

std::vector<TermailButton*> TerminalFocus::candidates() const {
    std::vector<TermailButton*> out;
    if (!console || !console->panelOpen()) return out;
    const sd::Entity* station = console->spaceStationView;
    const bool stationOpen = station && station->activeInHierarchy() && station->localScale().y > 0.02f;
    const auto& group = stationOpen ? stationButtons : terminalButtons;
    if (!stationOpen && !console->terminalRunning()) return out;
    for (TermailButton* b : group)
        if (b && b->pressable()) out.push_back(b);
    std::stable_sort(out.begin(), out.end(),
                     [](const TermailButton* a, const TermailButton* b) { return screenX(*a) < screenX(*b); });
    return out;
}

void TerminalFocus::focusOn(TermailButton* b) {
    if (b == focused_) return;
    if (focused_) focused_->showFocus(false);
    focused_ = b;
    if (focused_) {
        focused_->showFocus(true);
        if (focused_->buttonType == ButtonType::Choose) lastChoice_ = focused_;
    }
}

void TerminalFocus::hint(const std::string& s) {
    if (keysHint && keysHint->text() != s) keysHint->setText(s);
}

void TerminalFocus::click() {
    if (moveSound) sd::Audio::playOneShot(moveSound);
}

void TerminalFocus::update() {
    if (!console) return;
    sd::ui::InputField* field = console->inputName;
    if (blocked && blocked()) {
        focusOn(nullptr);
        // The name field lets go of the keyboard while the pause has it (Enter there is the
        // pause's), and takes it back after.
        if (field && field->isFocused()) {
            field->deactivateInputField();
            nameHeld_ = true;
        }
        return;
    }
    if (nameHeld_) {
        nameHeld_ = false;
        if (field && field->entity().activeInHierarchy() && !console->registering()) field->activateInputField();
    }
    if (nameEntry()) {
        focusOn(nullptr);
        hint(kNameKeys);
        return;
    }
    const auto shown = candidates();
    if (shown.empty()) {
        focusOn(nullptr);
        lastShown_.clear();
        stickHeld_ = false;
        hint("");
        return;
    }
    hint(std::string(kButtonKeys) + (console->offersBack() ? kBackKeys : ""));
    buttons(shown);
}

// The name prompt: true while it is on screen (the buttons are not).
bool TerminalFocus::nameEntry() {
    sd::ui::InputField* field = console->inputName;
    if (!field || !field->entity().activeInHierarchy() || !console->panelOpen()) return false;
    if (console->registering()) return true;  // the answer is awaited: nothing to do
    // The keyboard's way back into the field when a tap elsewhere took its focus away.
    if (!field->isFocused()) {
        if (Input::getKeyDown(Key::Enter) || !Input::textThisFrame().empty()) {
            field->activateInputField();
            click();
        }
    }
    const sd::Vec2 stick = Input::gamepadStick();
    const bool pushed = std::abs(stick.x) > kStickPush || std::abs(stick.y) > kStickPush;
    const bool fresh = pushed && !stickHeld_;
    stickHeld_ = pushed;
    int turn = 0;
    bool add = Input::gamepadButtonDown(Input::kPadX);
    bool rubOut = Input::gamepadButtonDown(Input::kPadB);
    if (fresh) {
        if (std::abs(stick.y) >= std::abs(stick.x))
            turn = stick.y > 0 ? 1 : -1;  // up turns on through the letters
        else if (stick.x > 0)
            add = true;
        else
            rubOut = true;
    }
    if (turn != 0 || add || rubOut) {
        const std::string before = field->text();
        const std::string after = spell(before, turn, add, rubOut, field->characterLimit());
        if (after != before) {
            field->setText(after);
            field->setCaretPosition(sd::utf8::length(after));
        }
        click();
    }
    if (Input::gamepadButtonDown(Input::kPadA)) console->InputNameFinish();
    return true;
}

void TerminalFocus::buttons(const std::vector<TermailButton*>& shown) {
    // When the row changes (a page opens, the briefing comes back) the focus goes to the way
    // back on a data page, to the page button chosen last on the briefing, else it stays where
    // it was, or takes the first.
    if (shown != lastShown_ || !contains(shown, focused_)) {
        TermailButton* next = contains(shown, focused_) ? focused_ : shown.front();
        if (contains(shown, lastChoice_)) next = lastChoice_;
        for (TermailButton* b : shown)
            if (b->buttonType == ButtonType::Return) next = b;
        focusOn(next);
        lastShown_ = shown;
    }
    const sd::Vec2 stick = Input::gamepadStick();
    const bool pushed = std::abs(stick.x) > kStickPush || std::abs(stick.y) > kStickPush;
    int step = 0;
    if (pushed && !stickHeld_)
        step = std::abs(stick.x) >= std::abs(stick.y) ? (stick.x > 0 ? 1 : -1) : (stick.y > 0 ? -1 : 1);
    stickHeld_ = pushed;
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::Down) || Input::getKeyDown(Key::Tab)) step = 1;
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::Up)) step = -1;
    if (step != 0 && shown.size() > 1) {
        const auto at = std::find(shown.begin(), shown.end(), focused_) - shown.begin();
        const auto n = static_cast<long>(shown.size());
        focusOn(shown[static_cast<std::size_t>(((at + step) % n + n) % n)]);
        click();
    }
    if (console->offersBack() && (Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(Input::kPadB))) {
        for (TermailButton* b : shown)
            if (b->buttonType == ButtonType::Return) {
                b->press();
                return;
            }
    }
    if (confirmPressed() && focused_) focused_->press();
}
