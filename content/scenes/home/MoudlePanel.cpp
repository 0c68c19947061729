/*
 * Builds the module screen on the shared framed panel: three module buttons on the left, an
 * information box with two actions on the right, and two slots below the buttons. The widgets,
 * sprites and sounds go into the fields of MoudleSystemView, and no press is handled here. Several
 * texts start empty for that reason. The order of creation matters, both for what is drawn on top
 * and because the slots reuse a sprite stored earlier.
 */
#include <string>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/PanelKit.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/meta/MoudleSystemView.h"

namespace content {

namespace {

using namespace content::hud;
using namespace content::panel;
using sd::ui::RectSpec;

// A module button: its picture, and its name under it.
sd::ui::Button& moduleButton(sd::Entity& parent, const std::string& name, const std::string& caption,
                             float x, const sd::Sprite& art) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = RectSpec::at(kCentre, {96, 96}, {x, 0});
    d.color = colors::kTrack;
    sd::ui::Button& b = sd::ui::UiFactory::button(parent, d);
    auto& pic = image(b.entity(), "图", RectSpec::at(kCentre, {72, 72}, {0, 6}), sd::Color::white(), art);
    pic.preserveAspect = true;
    text(b.entity(), "名", RectSpec::at(kCentre, {96, 22}, {0, -38}), caption, 15, colors::kText);
    return b;
}

}  // namespace

MoudleSystemView& buildMoudlePanel(sd::Entity& canvas) {
    FramedPanel framed = framedPanel(canvas, {.name = "addPanel", .title = "强化机体"});
    sd::Entity& panel = framed.panel;
    sd::Entity& frame = framed.frame;
    // The component sits on the full-screen root rather than on the frame, so switching its entity
    // off hides the dim layer as well.
    auto& view = panel.addComponent<MoudleSystemView>();
    view.coinText = &text(frame, "金币", RectSpec::at({0, 1}, {200, 30}, {130, -34}), "", 20, colors::kAmber,
                          sd::ui::Alignment::MiddleLeft);
    // The button is not stored in the view. buildPanels() looks it up by name and skips the
    // assignment when it finds nothing, so a rename would silently leave addPanelClose unset.
    backButton(frame);

    // The three modules, and the highlight that slides under the chosen one.
    sd::Entity& row = rect(frame, "模块", RectSpec::at(kCentre, {360, 110}, {-170, 80})).entity();
    // Created before the buttons so that it is drawn behind them; at 108 px against their 96 it
    // shows as a 6 px rim. It starts at x -120, under the first button.
    auto& choose = image(row, "moudleChoose", RectSpec::at(kCentre, {108, 108}, {-120, 0}), colors::kCyan);
    view.moudleChoose = &choose.entity();
    const sd::Sprite hp = metaSprite("moudle_hp.svg");
    const sd::Sprite att = metaSprite("moudle_att.svg");
    const sd::Sprite speed = metaSprite("moudle_speed.svg");
    view.HpMoudle = &moduleButton(row, "HpMoudle", "机体强度", -120, hp);
    view.SpeedMoudle = &moduleButton(row, "SpeedMoudle", "速度", 0, speed);
    view.AttMoudle = &moduleButton(row, "AttMoudle", "附属战斗机", 120, att);
    // This order differs from the row on screen: index 1 holds the att picture, while the middle
    // button is the speed one. Keep that in mind when adding a module.
    view.sprites = {hp, att, speed};
    // Must be set before the slot loop below, which uses it as the first picture of both slots.
    view.kongSlotSprite = metaSprite("slot_empty.svg");

    // What the chosen module does, its level and price, and the two actions.
    sd::Entity& info = image(frame, "moudleInfoView", RectSpec::at(kCentre, {300, 250}, {190, 10}),
                             colors::kPanel)
                           .entity();
    view.moudleInfoView = &info;
    view.moudleInfoView_nowLv =
        &text(info, "moudleInfoView_nowLv", RectSpec::at(kCentre, {260, 40}, {0, 90}), "LV 1", 30, colors::kAmber);
    view.moudleInfoView_text =
        &text(info, "moudleInfoView_text", RectSpec::at(kCentre, {270, 70}, {0, 30}), "", 17, colors::kText);
    view.moudleInfoView_needCoin = &text(info, "moudleInfoView_needCoin", RectSpec::at(kCentre, {270, 30}, {0, -22}),
                                         "", 17, colors::kAmber);
    // The two actions are 120 px wide at x -68 and 68, which leaves a 16 px gap between them and
    // 22 px to each side of the 300 px box.
    view.moudleInfoView_upLv =
        &labelButton(info, "moudleInfoView_upLv", "升级", RectSpec::at(kCentre, {120, 44}, {-68, -88}), colors::kAmber);
    view.moudleInfoView_install = &labelButton(info, "moudleInfoView_install", "安装",
                                               RectSpec::at(kCentre, {120, 44}, {68, -88}), colors::kGreen);

    // The two slots.
    sd::Entity& slots = rect(frame, "槽位", RectSpec::at(kCentre, {360, 130}, {-170, -95})).entity();
    text(slots, "说明", RectSpec::at(kCentre, {360, 24}, {0, 58}), "已安装的模块在下一次出发时生效", 15,
         colors::kDim);
    // Ids start at 1 and the slots are pushed in that order, so slot id sits at index id - 1.
    for (int id = 1; id <= 2; ++id) {
        const float x = id == 1 ? -70.0f : 70.0f;
        auto& img = image(slots, "moudleSlot" + std::to_string(id) + "Image", RectSpec::at(kCentre, {90, 90}, {x, 0}),
                          sd::Color::white(), view.kongSlotSprite);
        img.preserveAspect = true;
        auto& label = text(slots, "槽位" + std::to_string(id), RectSpec::at(kCentre, {120, 24}, {x, -56}), "", 16,
                           colors::kCyan);
        MoudleSlot slot(id, false, &img);
        // The label has to be set before push_back, which stores a copy; a later change to this
        // local would not reach the list. The copy points at the same image as the view's slot
        // image field.
        slot.text = &label;
        view.moudleSlots.push_back(slot);
        (id == 1 ? view.moudleSlot1Image : view.moudleSlot2Image) = &img;
    }

    const HomeSounds& sounds = homeSounds();
    view.levelUpSound = sounds.levelUp;
    view.installSound = sounds.install;
    view.refuseSound = sounds.refuse;
    return view;
}

}  // namespace content
