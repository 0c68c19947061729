#pragma once
// The screen-layout panel: how big the HUD is drawn on the player's screen. One setting,
// ScreenSize of the settings record, shared with the home screen's three-way screen-size
// choice: 1 (large controls), 2 (standard), 3 (small controls, more of the field). The canvas
// follows it as its width-or-height match, (ScreenSize - 1) / 2; an older fraction below 1 is
// read as the match itself.
//
// The slider moves between the three stops; the HUD takes the new size when the finger (or
// mouse) lets go, never under a dragging finger. Left / right keys or the gamepad's stick
// move it too, Enter or the gamepad's first button confirms.
#include "engine/scene/Behaviour.h"

class HudControls;
namespace sd::ui {
class CanvasScaler;
class Slider;
class Text;
}  // namespace sd::ui

class LayoutPanel : public sd::Behaviour {
public:
    static constexpr float kLarge = 1, kStandard = 2, kSmall = 3;

    /// The canvas match of a ScreenSize value.
    static float matchOf(double screenSize);

    void update() override;

    /// Reads the setting into the slider and the canvas.
    void loadLayout();
    /// The slider moved: remembered, shown on the caption, applied when the pointer lets go.
    void layoutXiaoZhun();
    /// The confirm button: the value kept and saved, the panel closed (and, in the tutorial,
    /// the run goes on and the tutorial starts).
    void onLayoutFinish();

    HudControls* ui = nullptr;
    sd::ui::CanvasScaler* canvasScaler = nullptr;
    sd::ui::Slider* layoutSlider = nullptr;
    /// The name of the stop under the slider ("界面：标准").
    sd::ui::Text* caption = nullptr;
    /// True while a new value waits for the pointer to let go.
    bool pending = false;

private:
    void apply();
    void showCaption();
};
