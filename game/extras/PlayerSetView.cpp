/*
 * Edits PlayerPrefs through a table of rows, each holding choice buttons, a slider or a single
 * button. Pointer input reaches the setters through listeners added in start(). Keys and the stick
 * are read in update(), which moves focus_ or works the focused row's own button or slider, so
 * both routes end in the same setters. Choices are written at once, while slider changes wait on a
 * delayed save that close() and onDisable() bring forward.
 */
#include "game/extras/PlayerSetView.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/extras/MainPingmuSet.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

// A tie stays with the lower level because the comparison is strict: 0.7 gives 1 (0.2 from 0.5,
// 0.3 from 1), and 0.25 gives 0.
int PlayerSetView::levelIndex(double value) {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(value - kLevels[i]) < std::abs(value - kLevels[best])) best = i;
    return best;
}

void PlayerSetView::buildRows() {
    rows_.clear();
    Row size;
    // Without a sizeSet the row stays in the table with no choices, so the rows after it keep
    // their numbers and keys do nothing on it.
    if (sizeSet) size.choices = {sizeSet->da, sizeSet->zhong, sizeSet->xiao};
    size.chosen = [] { return MainPingmuSet::chosenIndex(); };
    // The chosen index is worked out from the prefs at each call, not stored, so a row cannot fall
    // behind a change made by pointer.
    Row shake{shakeButtons, [] { return levelIndex(PlayerPrefs::Instance().screenShake); }, nullptr, nullptr};
    Row flash{flashButtons, [] { return levelIndex(PlayerPrefs::Instance().flashEffects); }, nullptr, nullptr};
    Row music{{}, {}, musicSlider, nullptr};
    Row effects{{}, {}, effectsSlider, nullptr};
    Row classic{classicButtons, [] { return PlayerPrefs::Instance().classicHome ? 1 : 0; }, nullptr, nullptr};
    Row back{{}, {}, nullptr, backButton};
    // focus_ indexes both this list and rowEntities, so the two must keep the same order.
    rows_ = {size, shake, flash, music, effects, classic, back};
}

void PlayerSetView::start() {
    buildRows();
    bound_ = true;
    // Listeners are added here and not in onEnable(), or reopening the panel would add them again
    // and one press would act twice.
    for (std::size_t i = 0; i < shakeButtons.size(); ++i)
        shakeButtons[i]->onClick().addListener([this, i] { setShake(static_cast<int>(i)); });
    for (std::size_t i = 0; i < flashButtons.size(); ++i)
        flashButtons[i]->onClick().addListener([this, i] { setFlash(static_cast<int>(i)); });
    for (std::size_t i = 0; i < classicButtons.size(); ++i)
        classicButtons[i]->onClick().addListener([this, i] { setClassic(i == 1); });
    if (musicSlider) musicSlider->onValueChanged().addListener([this](float v) { setMusic(v); });
    if (effectsSlider) effectsSlider->onValueChanged().addListener([this](float v) { setEffects(v); });
    if (backButton) backButton->onClick().addListener([this] { close(); });
    refresh();
    placeMarker();
}

void PlayerSetView::onEnable() {
    // Reopening the panel starts on the top row again.
    focus_ = 0;
    if (!bound_) return;  // start() draws the first time
    refresh();
    placeMarker();
}

void PlayerSetView::onDisable() {
    // Catches a slider moved less than kSaveDelay before the panel was hidden.
    if (pendingSave_) savePrefs();
}

void PlayerSetView::refresh() {
    const PlayerPrefs& p = PlayerPrefs::Instance();
    mark(shakeButtons, levelIndex(p.screenShake));
    mark(flashButtons, levelIndex(p.flashEffects));
    mark(classicButtons, p.classicHome ? 1 : 0);
    // Set silently: a notifying change would run setMusic() and schedule a save just for drawing
    // the panel.
    if (musicSlider) musicSlider->setValueWithoutNotify(static_cast<float>(p.musicVolume));
    if (effectsSlider) effectsSlider->setValueWithoutNotify(static_cast<float>(p.effectsVolume));
    showVolume(musicValue, static_cast<float>(p.musicVolume));
    showVolume(effectsValue, static_cast<float>(p.effectsVolume));
}

void PlayerSetView::mark(const std::vector<sd::ui::Button*>& row, int chosen) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        const bool on = static_cast<int>(i) == chosen;
        sd::Entity& e = row[i]->entity();
        if (auto* img = e.getComponent<sd::ui::Image>()) img->setColor(on ? sd::Color(1, 1, 1, 1) : sd::Color(0, 0, 0, 1));
        if (e.childCount() > 0)
            if (auto* label = e.child(0)->getComponent<sd::ui::Text>())
                label->setColor(on ? sd::Color(0, 0, 0, 1) : sd::Color(1, 1, 1, 1));
    }
}

void PlayerSetView::showVolume(sd::ui::Text* t, float v) {
    // Rounded to the nearest whole per cent: 0.456 shows as 46%.
    if (t) t->setText(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
}

void PlayerSetView::click() {
    if (clickSound) sd::Audio::playOneShot(clickSound);
}

void PlayerSetView::savePrefs() {
    pendingSave_ = false;
    // Drops the delayed save still waiting, so saving early from close() is not followed by a
    // second write.
    cancelInvoke("savePrefs");
    SaveSystem::Instance().Save_Player_Prefs(PlayerPrefs::Instance());
}

// Each call restarts the wait, so a drag with changes at 0, 0.1 and 0.2 s is written once, at
// about 0.6 s.
void PlayerSetView::saveSoon() {
    pendingSave_ = true;
    cancelInvoke("savePrefs");
    invoke("savePrefs", kSaveDelay, [this] { savePrefs(); });
}

void PlayerSetView::setShake(int level) {
    // The clamp keeps the table index in range; level 1 stores 0.5.
    PlayerPrefs::Instance().screenShake = kLevels[std::clamp(level, 0, 2)];
    mark(shakeButtons, level);
    click();
    savePrefs();
}

void PlayerSetView::setFlash(int level) {
    PlayerPrefs::Instance().flashEffects = kLevels[std::clamp(level, 0, 2)];
    mark(flashButtons, level);
    click();
    savePrefs();
}

void PlayerSetView::setMusic(float volume) {
    PlayerPrefs& p = PlayerPrefs::Instance();
    p.musicVolume = std::clamp(static_cast<double>(volume), 0.0, 1.0);
    p.applyAudio();
    showVolume(musicValue, volume);
    saveSoon();
}

void PlayerSetView::setEffects(float volume) {
    PlayerPrefs& p = PlayerPrefs::Instance();
    p.effectsVolume = std::clamp(static_cast<double>(volume), 0.0, 1.0);
    // Applied before the sample click below, so that the click is heard at the new volume.
    p.applyAudio();
    showVolume(effectsValue, volume);
    // A sample at the new volume, at most every few frames while a finger drags.
    if (!isInvoking("effectsSample")) {
        click();
        // The empty call is a gate: while it is pending, isInvoking() holds back further clicks
        // for 0.12 s.
        invoke("effectsSample", 0.12f, [] {});
    }
    saveSoon();
}

void PlayerSetView::setClassic(bool on) {
    PlayerPrefs& p = PlayerPrefs::Instance();
    // Taken before the write. Pressing the option already set still clicks and saves, but does not
    // call onClassicChanged.
    const bool changed = p.classicHome != on;
    p.classicHome = on;
    mark(classicButtons, on ? 1 : 0);
    click();
    savePrefs();
    if (changed && onClassicChanged) onClassicChanged(on);
}

// Hiding the panel is left to onClose. Saving first clears pendingSave_, so a following
// onDisable() does not write again.
void PlayerSetView::close() {
    if (pendingSave_) savePrefs();
    click();
    if (onClose) onClose();
}

void PlayerSetView::placeMarker() {
    if (!focusMarker || focus_ < 0 || focus_ >= static_cast<int>(rowEntities.size())) return;
    auto* marker = sd::ui::RectTransform::of(*focusMarker);
    auto* row = sd::ui::RectTransform::of(*rowEntities[static_cast<std::size_t>(focus_)]);
    if (!marker || !row) return;
    // Only the height is copied, as a raw anchored position, so the marker and the rows need the
    // same vertical anchoring.
    marker->setAnchoredPosition({marker->anchoredPosition().x, row->anchoredPosition().y});
}

void PlayerSetView::moveFocus(int step) {
    const int n = rowCount();
    if (n == 0) return;
    // Wraps both ways. In C++ the remainder of a negative number is not positive, hence the added
    // n: from row 0 of 7, step -1 gives (-1 + 7) % 7 = 6.
    focus_ = ((focus_ + step) % n + n) % n;
    placeMarker();
    click();
}

void PlayerSetView::stepValue(int step) {
    if (focus_ < 0 || focus_ >= rowCount()) return;
    Row& row = rows_[static_cast<std::size_t>(focus_)];
    if (row.slider) {
        // Snaps to whole tenths, so a value left in between by a drag falls into line: 0.34
        // stepped up is 0.44, which rounds to 0.4.
        const float v = std::round((row.slider->value() + static_cast<float>(step) * kVolumeStep) * 10) / 10;
        row.slider->setValue(std::clamp(v, 0.0f, 1.0f));
        return;
    }
    if (row.choices.empty()) return;
    const int n = static_cast<int>(row.choices.size());
    const int at = row.chosen ? row.chosen() : -1;
    // With nothing chosen, right takes the first choice and left the last. Otherwise the ends
    // hold: right on the last choice leaves next equal to at, and nothing is pressed.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : std::clamp(at + step, 0, n - 1);
    if (next == at) return;
    if (sd::ui::Button* b = row.choices[static_cast<std::size_t>(next)]) b->press();
}

void PlayerSetView::pressFocused() {
    if (focus_ < 0 || focus_ >= rowCount()) return;
    Row& row = rows_[static_cast<std::size_t>(focus_)];
    if (row.button) {
        row.button->press();
        return;
    }
    if (row.choices.empty()) return;
    const int n = static_cast<int>(row.choices.size());
    const int at = row.chosen ? row.chosen() : -1;
    // Goes round, unlike stepValue(): the last of three leads back to the first, a two-way row
    // toggles, and -1 (nothing chosen) gives the first.
    if (sd::ui::Button* b = row.choices[static_cast<std::size_t>((at + 1) % n)]) b->press();
}

void PlayerSetView::update() {
    using sd::Input;
    using sd::Key;
    if (Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(1)) {
        close();
        // Leaves at once so that no other key of this frame acts on a panel that has just been
        // closed.
        return;
    }
    if (Input::getKeyDown(Key::Down) || Input::getKeyDown(Key::S) || Input::getKeyDown(Key::Tab)) moveFocus(1);
    if (Input::getKeyDown(Key::Up) || Input::getKeyDown(Key::W)) moveFocus(-1);
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D)) stepValue(1);
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A)) stepValue(-1);
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::gamepadButtonDown(0))
        pressFocused();
    const sd::Vec2 stick = Input::gamepadStick();
    if (std::abs(stick.y) > 0.6f) {
        // One push makes one step: the stick must come back to 0.6 or less before it counts again.
        // Pushing up (positive y) goes to the row above.
        if (!stickHeldY_) moveFocus(stick.y > 0 ? -1 : 1);
        stickHeldY_ = true;
    } else {
        stickHeldY_ = false;
    }
    if (std::abs(stick.x) > 0.6f) {
        // Has its own latch, so a stick held sideways does not block moving between rows.
        if (!stickHeldX_) stepValue(stick.x > 0 ? 1 : -1);
        stickHeldX_ = true;
    } else {
        stickHeldX_ = false;
    }
}
