#pragma once
// The home screen's settings panel ("屏幕设置"), one row under another: the in-run screen size
// (MainPingmuSet), screen shake and flashing effects (off / low / full), the music and effects
// volumes (sliders), the choice of the older home screen, and the way back. Every change is
// shown at once (the chosen button inverted, the volume in per cent), heard (a click; the
// effects slider plays its click at the new volume, the music follows its slider live) and
// kept in PlayerPrefs: the choices are saved at once, a slider once it rests for a moment.
//
// Touch and mouse work the buttons and sliders directly. Keyboard and gamepad: Up / Down (W /
// S, Tab, the stick) move the highlight from row to row, Left / Right (A / D, the stick)
// change the highlighted row's value, Enter / Space (gamepad A) steps a choice on or presses
// the way back, Esc (gamepad B) closes the panel. The highlight is seen only while the player
// uses keys or a gamepad (a FocusRim on it).
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Slider;
class Text;
}  // namespace sd::ui
class MainPingmuSet;

class PlayerSetView : public sd::Behaviour {
public:
    /// The three levels of shake and flashes: off, low, full.
    static constexpr double kLevels[3] = {0, 0.5, 1};
    /// The level nearest to a value.
    static int levelIndex(double value);
    /// A keyboard or gamepad step of a volume slider.
    static constexpr float kVolumeStep = 0.1f;
    /// Seconds a slider rests before its value is saved.
    static constexpr float kSaveDelay = 0.4f;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void setShake(int level);
    void setFlash(int level);
    void setMusic(float volume);
    void setEffects(float volume);
    void setClassic(bool on);
    /// The way back (button, Esc): pending changes saved, then onClose.
    void close();

    /// The highlighted row (0 = screen size ... last = the way back).
    int focus() const { return focus_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    void moveFocus(int step);
    /// Left (-1) / right (+1) on the highlighted row.
    void stepValue(int step);
    /// Enter on the highlighted row.
    void pressFocused();

    // Designer fields.
    MainPingmuSet* sizeSet = nullptr;
    std::vector<sd::ui::Button*> shakeButtons;    // off, low, full
    std::vector<sd::ui::Button*> flashButtons;    // off, low, full
    std::vector<sd::ui::Button*> classicButtons;  // off, on
    sd::ui::Slider* musicSlider = nullptr;
    sd::ui::Slider* effectsSlider = nullptr;
    sd::ui::Text* musicValue = nullptr;
    sd::ui::Text* effectsValue = nullptr;
    sd::ui::Button* backButton = nullptr;
    /// One Entity per row, top to bottom, in the order: size, shake, flash, music, effects,
    /// classic, back. The highlight moves onto them.
    std::vector<sd::Entity*> rowEntities;
    sd::Entity* focusMarker = nullptr;
    std::shared_ptr<const sd::AudioClip> clickSound;
    std::function<void()> onClose;
    /// The older home screen was switched on or off (the home screen reloads itself).
    std::function<void(bool)> onClassicChanged;

private:
    struct Row {
        std::vector<sd::ui::Button*> choices;
        std::function<int()> chosen;
        sd::ui::Slider* slider = nullptr;
        sd::ui::Button* button = nullptr;
    };
    void buildRows();
    void refresh();
    void mark(const std::vector<sd::ui::Button*>& row, int chosen);
    void showVolume(sd::ui::Text* t, float v);
    void click();
    void savePrefs();
    void saveSoon();
    void placeMarker();

    std::vector<Row> rows_;
    int focus_ = 0;
    bool stickHeldX_ = false, stickHeldY_ = false;
    bool pendingSave_ = false;
    bool bound_ = false;
};
