#include "game/hud/LayoutPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/hud/HudControls.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/SaveSystem.h"

float LayoutPanel::matchOf(double screenSize) {
    if (!(screenSize >= 0)) return 0.0f;  // NaN or negative: match width
    if (screenSize < 1) return static_cast<float>(screenSize);
    const double stop = std::min(3.0, std::round(screenSize));
    return static_cast<float>((stop - 1) / 2);
}

void LayoutPanel::loadLayout() {
    SaveSystem::Instance().Load_Game_Set();
    const double value = GameSet::Instance().ScreenSize;
    if (layoutSlider) {
        // An older fraction shows at the nearest stop.
        const float stop = value < 1 ? 1 + std::round(static_cast<float>(value) * 2) : static_cast<float>(value);
        layoutSlider->setValueWithoutNotify(stop);
    }
    sd::Log::write("读取屏幕大小：", value);
    if (canvasScaler) canvasScaler->setMatchWidthOrHeight(matchOf(value));
    pending = false;
    showCaption();
}

void LayoutPanel::layoutXiaoZhun() {
    pending = true;
    showCaption();
    // A keyboard or gamepad change has no finger to wait for.
    if (sd::Input::touchCount() == 0) apply();
}

void LayoutPanel::apply() {
    pending = false;
    if (canvasScaler && layoutSlider) canvasScaler->setMatchWidthOrHeight(matchOf(layoutSlider->value()));
}

void LayoutPanel::showCaption() {
    if (!caption || !layoutSlider) return;
    const int stop = static_cast<int>(std::lround(layoutSlider->value()));
    caption->setText(stop <= 1 ? "界面：大" : stop == 2 ? "界面：标准" : "界面：小");
}

void LayoutPanel::update() {
    using sd::Input;
    using sd::Key;
    if (pending && Input::touchCount() == 0) apply();
    if (!layoutSlider) return;
    const float v = layoutSlider->value();
    if ((Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A)) && v > kLarge)
        layoutSlider->setValue(v - 1);
    if ((Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D)) && v < kSmall)
        layoutSlider->setValue(v + 1);
    // Enter or Space confirms, as the panel's button does.
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::gamepadButtonDown(0))
        onLayoutFinish();
}

void LayoutPanel::onLayoutFinish() {
    if (!ui) return;
    apply();
    ui->showClear();
    if (layoutSlider) GameSet::Instance().ScreenSize = layoutSlider->value();
    SaveSystem::Instance().Save_Game_Set(GameSet::Instance());
    ui->hideLayoutPanel();
    // The first run's panel: the run controller releases the run and starts the tutorial.
    // The same panel opened from the pause only closes (the tutorial is under way already).
    if (!GameData::Instance().isEndHelp && !ui->pauseOpen()) RunState::events().publish(LayoutConfirmed{});
}
