#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/ShipParts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "game/ship/KillButton.h"
#include "game/ship/PlayerManger.h"

namespace content {

// The controls a player expects: the joystick at the bottom left, the fire button and the
// dash button at the bottom right, the restriction gauge above them. On a desktop the mouse
// works them, WASD / the arrows / a gamepad's stick drive the joystick (its keyboard
// fallback), J and the gamepad's first button fire, K and its second dash (the ship reads
// those). Canvas pixels at the 960 x 540 reference.
void buildShipControls(GameSceneRefs& refs) {
    using namespace sd::ui;
    PlayerManger& pm = *refs.player;
    sd::Entity& canvas =
        UiFactory::canvas(*refs.scene, {.name = "操控界面", .sortingOrder = 10, .match = 0.5f});
    refs.controls = &canvas;

    Joystick& stick =
        UiFactory::joystick(canvas, {.name = "Fixed Joystick",
                                     .rect = RectSpec::at({0, 0}, {200, 200}, {150, 150}),
                                     .knobSize = 86,
                                     .deadZone = 0.05f,
                                     .ring = sd::Color::white(),
                                     .knob = sd::Color::white(),
                                     .ringSprite = sd::Sprite::load("ship/ui_joystick_ring.svg"),
                                     .knobSprite = sd::Sprite::load("ship/ui_joystick_knob.svg")});
    refs.joystick = &stick;
    pm.fixedJoystick = &stick;

    Image& fire = UiFactory::image(canvas, {.name = "attButton",
                                            .rect = RectSpec::at({1, 0}, {150, 150}, {-130, 130}),
                                            .sprite = sd::Sprite::load("ship/ui_fire.svg")});
    fire.entity().addComponent<KillButton>().kaihuoEffect = pm.kaihuoEffect;
    refs.fireButton = &fire.entity();

    ButtonDef dashDef;
    dashDef.name = "missButton";
    dashDef.rect = RectSpec::at({1, 0}, {104, 104}, {-280, 96});
    dashDef.sprite = sd::Sprite::load("ship/ui_dash.svg");
    Button& dash = UiFactory::button(canvas, dashDef);
    dash.onClick().addListener([] {
        if (PlayerManger::instance) PlayerManger::instance->Miss();
    });
    refs.missButton = &dash.entity();

    Slider& gauge = UiFactory::slider(canvas, {.name = "xianzhi_jindu",
                                               .rect = RectSpec::at({1, 0}, {180, 12}, {-150, 230}),
                                               .track = sd::Color::rgb8(30, 24, 60, 200),
                                               .fill = sd::Color::rgb8(0xb5, 0x8c, 0xff),
                                               .handle = sd::Color::rgb8(0xef, 0xe4, 0xff),
                                               .handleWidth = 6});
    gauge.setInteractable(false);  // the ship fills it; the restriction control reads it
    refs.xianzhiGauge = &gauge;
    pm.xianzhi_jindu = &gauge;
}

}  // namespace content
