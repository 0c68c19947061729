/*
 * Builds the two-card loadout choice and hands its widgets to InitBoxArmPanel; no click listener
 * is attached here. That component is added before the cards because card() writes each picture
 * and title straight into its fields. An animator on the same entity covers the exit: once its
 * "start" bool is set, a black image fades in and the clip's last event calls StartNewGame on the
 * panel.
 */
#include <string>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/meta/InitBoxArmPanel.h"

namespace content {

namespace {

using namespace content::hud;
using sd::ui::RectSpec;

const sd::Vec2 kCentre{0.5f, 0.5f};

sd::Sprite metaSprite(const std::string& file) { return sd::Sprite::load("meta/" + file); }

// A card: the picked mark (child 0), the item's picture and its title.
sd::ui::Button& card(sd::Entity& parent, const std::string& name, float x, sd::ui::Image*& picture,
                     sd::ui::Text*& title) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = RectSpec::at(kCentre, {190, 240}, {x, 0});
    d.sprite = sd::Sprite::load("hud/card_face.svg");
    sd::ui::Button& b = sd::ui::UiFactory::button(parent, d);
    sd::Entity& mark =
        image(b.entity(), "选中", RectSpec::at(kCentre, {206, 256}), sd::Color::white(), metaSprite("card_pick.svg"))
            .entity();
    // The mark is 16 px larger than the card both ways, so an 8 px rim shows around the face. As
    // the first child it is drawn beneath the picture and the texts.
    mark.setSiblingIndex(0);
    picture = &image(b.entity(), "图", RectSpec::at(kCentre, {100, 100}, {0, 34}), sd::Color::white());
    picture->preserveAspect = true;
    title = &text(b.entity(), "标题", RectSpec::at(kCentre, {180, 30}, {0, -50}), "", 19, colors::kCyan);
    text(b.entity(), "提示", RectSpec::at(kCentre, {180, 24}, {0, -86}), "点击装备", 14, colors::kDim);
    return b;
}

}  // namespace

InitBoxArmPanel& buildLoadoutPanel(sd::Entity& canvas) {
    sd::Entity& panel = rect(canvas, "initPanel", RectSpec::fill()).entity();
    image(panel, "暗", RectSpec::fill(), sd::Color(0, 0, 0, 0.7f), {}, true);
    auto& arm = panel.addComponent<InitBoxArmPanel>();
    text(panel, "标题", RectSpec::at(kCentre, {600, 40}, {0, 190}), "选择这次出发携带的装备", 28, colors::kCyan);
    sd::Entity& cards = rect(panel, "cards", RectSpec::at(kCentre, {600, 300}, {0, -10})).entity();
    arm.card1 = &card(cards, "card1", -130, arm.card1_image, arm.card1_title);
    arm.card2 = &card(cards, "card2", 130, arm.card2_image, arm.card2_title);
    // The chain locks: a diagonal chain across each card until one is picked.
    for (int i = 0; i < 2; ++i) {
        auto& lock = image(cards, i == 0 ? "suoLian1" : "suoLian2", RectSpec::at(kCentre, {230, 60}, {i ? 130.0f : -130.0f, 0}),
                           sd::Color::white(), metaSprite("chain.svg"));
        // The chains share the cards' x and tilt in mirror image. Turned by 24 degrees, a 230 x 60
        // chain is about 234 px wide: it overhangs the 190 px card, yet ends some 13 px short of
        // the middle, so the two never touch.
        lock.entity().setLocalEulerAngles({0, 0, i ? -24.0f : 24.0f});
        (i == 0 ? arm.suoLian1 : arm.suoLian2) = &lock.entity();
    }
    arm.itemSprites = {{1, metaSprite("item_weapon.svg")},
                       {2, metaSprite("item_hp.svg")},
                       {3, sd::Sprite::load("ship/bullet_player.svg")},
                       {4, metaSprite("item_shield.svg")}};
    arm.pickSound = homeSounds().itemDraw;

    // After the pick: the cards settle, the screen fades to black, and the run starts.
    auto& fade = image(panel, "黑", RectSpec::fill(), sd::Color(0, 0, 0, 1));
    // The image is created opaque and last, so left active it would cover the whole panel while
    // the player is still choosing.
    fade.entity().setActive(false);
    auto& anim = panel.addComponent<sd::Animator>();
    anim.addBool("start");
    sd::AnimationClip idle(0.1f);
    sd::AnimationClip go(1.0f);
    sd::ui::Image* black = &fade;
    // The first half second leaves the cards in view. At 0.5 the image turns on together with
    // alpha 0, which avoids a flash of solid black, and it is fully black at 1.0, when the event
    // fires.
    go.active(fade.entity(), {{0.0f, false}, {0.5f, true}})
        .colorTrack([black](sd::Color c) { black->setColor(c); },
                    {{0.5f, sd::Color(0, 0, 0, 0)}, {1.0f, sd::Color(0, 0, 0, 1)}})
        .event(1.0f, "StartNewGame");
    anim.addState("待机", idle);
    anim.addState("出发", go);
    anim.addTransition("待机", "出发").when("start");
    // The captured reference stays valid because the panel component and the animator live on the
    // same entity. No transition leads back from this state.
    anim.bindEvent("StartNewGame", [&arm] { arm.StartNewGame(); });
    arm.animator = &anim;
    return arm;
}

}  // namespace content
