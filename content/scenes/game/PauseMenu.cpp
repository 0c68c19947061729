// The pause menu's part of the pause view: the run's standing and four buttons in the pause box,
// and the bar that sweeps across on the way home (on the canvas itself, so it outlives the
// hidden view).
#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Ui.h"
#include "game/home/MenuManger.h"

using namespace sd::ui;

namespace content::hud {

void buildPauseMenu(HudBuild& b, sd::Entity& view, sd::Entity& box) {
    if (auto* rt = RectTransform::of(box)) rt->setSizeDelta({440, 330});
    // The title and the hint move up to make room.
    if (sd::Entity* t = box.findChild("暂停"))
        if (auto* rt = RectTransform::of(*t)) rt->setAnchoredPosition({0, 128});
    if (sd::Entity* h = box.findChild("提示")) h->setActive(false);
    auto& menu = view.addComponent<MenuManger>();
    menu.showText = &text(box, "showText", RectSpec::at({0.5f, 0.5f}, {360, 60}, {0, 62}), "", 20, colors::kCyan);
    // The keyboard's and the gamepad's highlight: a bright plate just larger than a button,
    // behind the buttons so it reads as a rim around the focused one.
    auto& marker = image(box, "focusMarker", RectSpec::at({0.5f, 0.5f}, {192, 60}, {-96, -14}), colors::kAmber);
    marker.entity().addComponent<FocusRim>();  // drawn only while the player uses keys or a pad
    menu.focusMarker = &marker.entity();
    const char* labels[] = {"继续游戏", "音效：OFF", "返回主界面", "屏幕布局"};
    Button** slots[] = {&menu.button1, &menu.button2, &menu.button3, &menu.button4};
    for (int i = 0; i < 4; ++i) {
        ButtonDef d;
        d.name = "button" + std::to_string(i + 1);
        d.rect = RectSpec::at({0.5f, 0.5f}, {180, 48}, {i % 2 == 0 ? -96.0f : 96.0f, i < 2 ? -14.0f : -74.0f});
        d.color = i == 0 ? colors::kCyan : sd::Color::rgb8(0x3d, 0xe0, 0xff, 60);
        d.label = labels[i];
        d.fontSize = 20;
        d.labelColor = i == 0 ? sd::Color::rgb8(0x07, 0x0b, 0x1a) : colors::kCyan;
        *slots[i] = &UiFactory::button(box, d);
    }
    text(box, "keys", RectSpec::at({0.5f, 0.5f}, {400, 24}, {0, -135}), "方向键/摇杆 选择   Enter/A 确认   Esc/Start 继续", 14,
         colors::kDim);
    auto& bar = image(b.canvas, "di", RectSpec::at({0.5f, 0.5f}, {10, 2000}), sd::Color::rgb8(0x07, 0x0b, 0x1a));
    menu.di = &bar.entity();
    bar.entity().setActive(false);
}

}  // namespace content::hud
