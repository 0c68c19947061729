#pragma once
// The in-run pause menu, on the pause view: it types where the run stands (sector and kills)
// when the view first opens, and its four buttons resume the run, switch the sound off and on,
// go back to the home screen (after a bar sweeps across), and open the screen-layout panel.
// Keys while it shows: Enter resumes, H goes home, S switches the sound, L opens
// the layout panel; Esc is the HUD's, which closes the pause as the menu button does.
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
    sd::Entity* di = nullptr;  // the bar that sweeps across on the way home

private:
    void writeSoundLabel();
    bool leaving_ = false;
};
