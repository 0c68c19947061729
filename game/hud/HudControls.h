#pragma once
// What the HUD's overlays (the dead view, the game-over view, the layout panel, the
// restriction device) ask of the HUD they sit on: its controls, its screen breaks and frames,
// its tutorial hints. UIManger is the one implementation; the overlays hold this, so they
// never include the HUD that drives them.
class HudControls {
public:
    virtual ~HudControls() = default;

    /// The HUD of the scene, or nullptr (set while a UIManger lives).
    static HudControls* current() { return current_; }

    virtual void showHanleUI() = 0;
    virtual void hideHandleUI() = 0;
    virtual void closePlayerBody() = 0;
    virtual void openPlayerBody() = 0;
    virtual void showScreenBackgroundBreak(int type) = 0;
    virtual void hideScreenBackgroundBreak() = 0;
    virtual void hideOutofView() = 0;
    virtual void hideDeadView() = 0;
    virtual void showClear() = 0;
    virtual void hideLayoutPanel() = 0;
    virtual void hideXianzhiButton() = 0;
    virtual void showWaiBianKuang() = 0;
    virtual void hideWaiBianKuang() = 0;
    virtual void hideHelpJiaocheng() = 0;
    virtual void hideHelpJiaocheng2() = 0;
    /// The hit-point bar and number at `hp`.
    virtual void UpdateHpShow(float hp) = 0;
    /// The restriction device is on (`isXianzhi`).
    virtual bool xianzhiOn() const = 0;
    virtual void setXianzhiOn(bool on) = 0;
    /// The pause view is open (`isStopView`).
    virtual bool pauseOpen() const = 0;

protected:
    static inline HudControls* current_ = nullptr;
};
