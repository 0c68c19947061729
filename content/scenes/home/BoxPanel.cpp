/*
 * Builds the box-opening panel and wires it to its controller. BoxManger sits on an outer holder
 * and is given pointers to the panel, frame, item area, buttons and sounds made here. An animator
 * on the panel times the opening: its clip moves the box picture, starts and stops the
 * OpenBoxManger that sits on that picture, and calls back into BoxManger at two named moments. The
 * panel is handed over switched off.
 */
#include <string>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/PanelKit.h"
#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/meta/BoxManger.h"
#include "game/meta/OpenBoxManger.h"

namespace content {

namespace {

using namespace content::hud;
using namespace content::panel;
using sd::ui::RectSpec;

}  // namespace

BoxManger& buildBoxPanel(sd::Entity& canvas) {
    sd::Entity& holder = rect(canvas, "boxSystem", RectSpec::fill()).entity();
    auto& box = holder.addComponent<BoxManger>();

    // The panel: a dim layer over the home screen and the frame that unfolds.
    FramedPanel framed = framedPanel(holder, {.name = "boxPanel",
                                              .title = "叠加态盒子",
                                              .frameName = "zhankaiImage",
                                              .size = {500, 320},
                                              .titleY = 130,
                                              .titleSize = 26,
                                              .dim = 0.6f});
    sd::Entity& panel = framed.panel;
    box.panel = &panel;
    sd::Entity& zhankai = framed.frame;
    // Folded to nothing in x and y, which also collapses the box, the item area and the buttons,
    // all children of this frame. The clips below never scale the frame, so it has to be unfolded
    // separately before they can be seen.
    zhankai.setLocalScale({0, 0, 1});
    box.zhankaiImage = &zhankai;

    // The box itself, spinning through the catalogue's pictures while it opens.
    auto& boxImage = image(zhankai, "盒子", RectSpec::at(kCentre, {150, 150}, {0, 30}), sd::Color::white(),
                           metaSprite("box.svg"));
    boxImage.preserveAspect = true;
    // The spinner sits on the same entity whose Image it is given, so the picture it changes is
    // also the one the opening clip scales and rotates.
    auto& spinner = boxImage.entity().addComponent<OpenBoxManger>();
    spinner.itemImage = &boxImage;
    spinner.items = {metaSprite("item_weapon.svg"), metaSprite("item_hp.svg"), metaSprite("item_shield.svg"),
                     metaSprite("box.svg"), metaSprite("moudle_att.svg")};

    // Where the drawn item shows (over the box once it is out).
    box.boxImage = &boxImage.entity();
    sd::Entity& itemPanel = rect(zhankai, "BoxItemPanel", RectSpec::at(kCentre, {460, 240}, {0, 0})).entity();
    // Hidden at first so that the closed box shows alone; the openFinish event comes 0.8 s into
    // the opening.
    itemPanel.setActive(false);
    box.BoxItemPanel = &itemPanel;
    box.BoxItem_sprite = &image(itemPanel, "BoxItem_sprite", RectSpec::at(kCentre, {130, 130}, {0, 40}),
                                sd::Color::white());
    box.BoxItem_sprite->preserveAspect = true;
    box.BoxItem_title = &text(itemPanel, "BoxItem_title", RectSpec::at(kCentre, {420, 36}, {0, -46}), "", 26,
                              colors::kAmber);
    box.BoxItem_content = &text(itemPanel, "BoxItem_content", RectSpec::at(kCentre, {420, 28}, {0, -80}),
                                "", 17, colors::kText);
    box.sprites = {metaSprite("item_weapon.svg"), metaSprite("item_hp.svg")};

    box.openButton = &labelButton(zhankai, "openButton", "打开盒子", RectSpec::at(kCentre, {160, 46}, {-95, -125}),
                                  colors::kCyan);
    // Has exactly the same rectangle as openButton, so the two cover each other when both are
    // active; move or resize them together.
    box.shouXiaButton = &labelButton(zhankai, "shouXiaButton", "收下", RectSpec::at(kCentre, {160, 46}, {-95, -125}),
                                     colors::kGreen);
    box.closeButton = &labelButton(zhankai, "closeButton", "关闭", RectSpec::at(kCentre, {160, 46}, {95, -125}),
                                   colors::kDim);
    box.closeXbutton = &labelButton(zhankai, "closeXbutton", "X", RectSpec::at({1, 1}, {44, 44}, {-10, -10}),
                                    colors::kRed);
    box.open_menu_Button = &labelButton(zhankai, "open_menu_Button", "", RectSpec::at({0, 1}, {44, 44}, {30, -30}),
                                        sd::Color(0, 0, 0, 0));

    const HomeSounds& sounds = homeSounds();
    box.openSound = sounds.boxOpen;
    box.drawSound = sounds.itemDraw;
    box.clickSound = sounds.click;

    // The opening: the frame is already open; the box shakes and spins through the pictures,
    // the item area shows half way (openFinish) and the item comes out when the spin ends
    // (lunFinish). 1.6 s in all.
    auto& anim = panel.addComponent<sd::Animator>();
    // This flag alone drives both transitions. It must be cleared again after an opening, or the
    // animator stays in the second state and a further opening cannot start.
    anim.addBool("openBox");
    // Has no tracks or events; it only gives the animator somewhere to wait.
    sd::AnimationClip idle(0.1f);
    // The length matches the last scale key and the lunFinish event, both at 1.6 s, so change the
    // three together.
    sd::AnimationClip opening(1.6f);
    sd::Entity& boxEntity = boxImage.entity();
    // Both tracks end at the resting pose, scale 1 and angle 0, so the box is not left enlarged or
    // tilted. The swings shrink from 8 degrees to 3 and settle at 1.4 s; the spin stops at 1.55 s,
    // just before lunFinish at 1.6 s, so the picture has stopped changing when the result is
    // announced.
    opening.localScale(boxEntity, {{0.0f, {1, 1, 1}, sd::Ease::OutBack},
                                   {0.3f, {1.25f, 1.25f, 1}, sd::Ease::InOutSine},
                                   {1.3f, {1.1f, 1.1f, 1}, sd::Ease::InBack},
                                   {1.6f, {1, 1, 1}}})
        .localRotation(boxEntity, {{0.0f, {0, 0, 0}},
                                   {0.2f, {0, 0, 8}},
                                   {0.4f, {0, 0, -8}},
                                   {0.6f, {0, 0, 6}},
                                   {0.8f, {0, 0, -6}},
                                   {1.0f, {0, 0, 4}},
                                   {1.2f, {0, 0, -3}},
                                   {1.4f, {0, 0, 0}}})
        .event(0.05f, [&spinner] { spinner.startLun(); })
        .event(0.8f, "openFinish")
        .event(1.55f, [&spinner] { spinner.stopLun(); })
        .event(1.6f, "lunFinish");
    anim.addState("待机", idle);
    anim.addState("开箱", opening);
    anim.addTransition("待机", "开箱").when("openBox");
    anim.addTransition("开箱", "待机").whenNot("openBox");
    // The names must match the clip's event strings exactly. The lambdas refer to the component
    // itself, not to a local of this function, so they stay valid after it returns for as long as
    // that component exists.
    anim.bindEvent("openFinish", [&box] { box.openFinish(); });
    anim.bindEvent("lunFinish", [&box] { box.lunFinish(); });
    box.animator = &anim;

    // Only the panel is switched off; the holder with BoxManger is left active, so the controller
    // is still there to open it.
    panel.setActive(false);
    return box;
}

}  // namespace content
