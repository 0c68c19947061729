#pragma once
// The in-run pause menu, on the pause view: it types where the run stands (sector and kills)
// when the view first opens, and its four buttons resume the run, switch the sound off and on,
// go back to the home screen (after a bar sweeps across), and open the screen-layout panel.
// Keys while it shows: the arrows (or Tab, or the gamepad's stick) move the highlight over the
// four buttons, Enter (the gamepad's A) presses the highlighted one, which is "继续游戏" each time
// the view opens; H goes home, S switches the sound, L opens the layout panel. Esc, the
// gamepad's Start and Back are the HUD's: they close the pause as the menu button does. The
// highlight is seen only while the player uses keys or a gamepad (a FocusRim on it).
#include "engine/scene/Behaviour.h"

namespace sd {
class Entity;
}
namespace sd::ui {
class Button;
class Text;
}  // namespace sd::ui

class MenuManger : public sd::Behaviour {
public:
    /// Sound on (process-wide: it survives the change of scene, as the volume does).
    static bool isMusic;

    void start() override;
    void onEnable() override;
    void update() override;

    void resume();
    void toggleSound();
    void goHome();
    void openLayout();
    /// "到达星区：07\n击杀敌人：12" for the current run.
    static std::string standing();

    // Designer fields.
    sd::ui::Text* showText = nullptr;
    sd::ui::Button* button1 = nullptr;
    sd::ui::Button* button2 = nullptr;
    sd::ui::Button* button3 = nullptr;
    sd::ui::Button* button4 = nullptr;
    sd::Entity* di = nullptr;           // the bar that sweeps across on the way home
    sd::Entity* focusMarker = nullptr;  // the highlight put over the focused button

    /// The highlighted button: 0..3 for button1..button4.
    int focused() const { return focus_; }

private:
    void writeSoundLabel();
    sd::ui::Button* buttonAt(int i) const;
    /// Moves the highlight in the two-by-two grid of buttons (dx, dy each -1, 0 or 1; +dy down).
    void moveFocus(int dx, int dy);
    void placeMarker();
    bool leaving_ = false;
    int focus_ = 0;
    bool stickHeld_ = false;
};
