#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"
#include "game/ship/KillButton.h"
#include "game/ship/PlayerManger.h"

namespace content::hud {

using sd::ui::RectSpec;

namespace {

const sd::Vec2 kBottomRight{1, 0};

// A round button: its face, and its icon as child 0 (the fire button's icon changes with the
// fire mode). Disabled buttons keep their colours: the HUD tints them itself.
sd::ui::Button& iconButton(sd::Entity& parent, const std::string& name, const RectSpec& r,
                           const sd::Sprite& face, const sd::Sprite& icon, float iconMargin) {
    auto& img = image(parent, name, r, sd::Color::white(), face, true);
    image(img.entity(), "icon", RectSpec::fill({iconMargin, iconMargin}, {iconMargin, iconMargin}),
          sd::Color::white(), icon);
    auto& button = img.entity().addComponent<sd::ui::Button>();
    button.colors.disabled = sd::Color::white();
    return button;
}

sd::ui::Button& modeButton(sd::Entity& parent, const std::string& name, const std::string& label,
                           sd::Vec2 at, bool selected) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = RectSpec::at({0.5f, 0.5f}, {62, 28}, at);
    d.label = label;
    d.fontSize = 15;
    d.color = selected ? sd::Color::white() : sd::Color::black();
    d.labelColor = selected ? sd::Color::black() : sd::Color::white();
    return sd::ui::UiFactory::button(parent, d);
}

}  // namespace

// Bottom left the joystick; bottom right fire, dash, the fire-mode switch and the restriction
// device with its gauge.
void buildControls(HudBuild& b) {
    UIManger& ui = b.ui;
    PlayerManger* ship = b.refs.player;

    sd::ui::JoystickDef jd;
    jd.rect = RectSpec::at({0, 0}, {190, 190}, {150, 135});
    jd.knobSize = 84;
    jd.deadZone = 0.05f;
    jd.ring = sd::Color::white();
    jd.knob = sd::Color::white();
    jd.ringSprite = hudSprite("joy_ring.svg");
    jd.knobSprite = hudSprite("joy_knob.svg");
    sd::ui::Joystick& joystick = sd::ui::UiFactory::joystick(b.canvas, jd);
    if (ship) ship->fixedJoystick = &joystick;
    b.refs.controls = &b.canvas;
    b.refs.joystick = &joystick;

    ui.attSprites = {hudSprite("fire_manual.svg"), hudSprite("fire_auto.svg")};
    ui.attButton =
        &iconButton(b.canvas, "attButton", RectSpec::at(kBottomRight, {128, 128}, {-112, 108}),
                    hudSprite("btn_fire_ring.svg"), ui.attSprites[0], 26);
    // Pressing the fire button fires (and shows the muzzle flash) as the ship's fire button does.
    ui.attButton->entity().addComponent<KillButton>().kaihuoEffect =
        ship ? ship->kaihuoEffect : nullptr;
    b.refs.fireButton = &ui.attButton->entity();
    ui.missButton =
        &iconButton(b.canvas, "missButton", RectSpec::at(kBottomRight, {86, 86}, {-252, 72}),
                    hudSprite("btn_round.svg"), hudSprite("dash.svg"), 18);

    // The fire-mode switch rides on the fire button (children 1 and 2: it hides with it).
    sd::Entity& fire = ui.attButton->entity();
    ui.att_dianshe_button = &modeButton(fire, "att_dianshe_button", "点射", {-34, 88}, true);
    ui.att_auto_button = &modeButton(fire, "att_auto_button", "自动", {32, 88}, false);

    // The restriction device: not ready (and not interactable) until its gauge is full.
    ui.xianzhiSprites = {hudSprite("xianzhi_off.svg"), hudSprite("xianzhi_on.svg")};
    auto& device =
        image(b.canvas, "xianzhiButton", RectSpec::at(kBottomRight, {72, 72}, {-252, 178}),
              sd::Color::white(), ui.xianzhiSprites[0], true);
    auto& deviceButton = device.entity().addComponent<sd::ui::Button>();
    deviceButton.colors.disabled = sd::Color::white();
    deviceButton.setInteractable(false);
    ui.xianzhiButton = &deviceButton;
    ui.xianzhiButtonImage = &device;
    // Its gauge under it (hidden with it); the ship fills it.
    sd::ui::SliderDef gd;
    gd.name = "xianzhi_jindu";
    gd.rect = RectSpec::at({0.5f, 0.5f}, {62, 6}, {0, -44});
    gd.track = colors::kTrack;
    gd.fill = colors::kGreen;
    gd.handle = sd::Color(1, 1, 1, 0);
    gd.handleWidth = 0;
    sd::ui::Slider& gauge = sd::ui::UiFactory::slider(device.entity(), gd);
    gauge.setInteractable(false);
    gauge.colors.disabled = sd::Color::white();
    for (auto* img : gauge.entity().getComponentsInChildren<sd::ui::Image>(true))
        img->setRaycastTarget(false);
    if (ship) ship->xianzhi_jindu = &gauge;
    b.refs.missButton = &ui.missButton->entity();
    b.refs.xianzhiGauge = &gauge;
}

}  // namespace content::hud
