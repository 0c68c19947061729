/*
 * Builds the ship selection panel: three cards in a carousel, a marker and a dot for each page,
 * and the use button with its icon and two side panels. RotationImage2D on the full-screen panel
 * receives everything as lists and pointers, and its lists are matched by index. Cards and pages
 * are in different orders, which is the main thing to watch when a ship is added. The lock states
 * come from GameData, and the placement id and sounds are copied in at the end.
 */
#include <string>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/PanelKit.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/meta/RotationImage2D.h"
#include "game/meta/RotationImageItem.h"
#include "game/profile/GameData.h"

namespace content {

namespace {

using namespace content::hud;
using namespace content::panel;
using sd::ui::RectSpec;

}  // namespace

RotationImage2D& buildChangePanel(sd::Entity& canvas) {
    FramedPanel framed = framedPanel(
        canvas, {.name = "changePanel", .title = "切换机体", .size = {760, 440}, .titleY = 180, .dim = 0.7f});
    sd::Entity& panel = framed.panel;
    sd::Entity& frame = framed.frame;
    auto& view = panel.addComponent<RotationImage2D>();
    backButton(frame, 22);

    // The three cards, in slot order: card 0 (skin1) starts in the middle, card 1 (the
    // standard ship) to its right, card 2 (skin2) to its left.
    view.itemSize = {210, 230};
    view.offset = 40;
    // Shares its order with names[] and with the cards created below; card i takes sprite i and
    // name i.
    view.sprites = {sd::Sprite::load("ship/ship_skin1.svg"), sd::Sprite::load("ship/ship_nomal.svg"),
                    sd::Sprite::load("ship/ship_skin2.svg")};
    const char* names[] = {"象牙截击机", "标准机体", "暗影重装"};
    sd::Entity& ring = rect(frame, "carousel", RectSpec::at(kCentre, {700, 240}, {0, 30})).entity();
    // All three cards are created at the ring's centre. Their places to the left and right are not
    // set here but left to the view, which has the card size and the offset.
    for (int i = 0; i < 3; ++i) {
        auto& face = image(ring, "card" + std::to_string(i), RectSpec::at(kCentre, {210, 230}), sd::Color::white(),
                           sd::Sprite::load("hud/card_face.svg"), true);
        auto& ship = image(face.entity(), "ship", RectSpec::at(kCentre, {150, 150}, {0, 20}), sd::Color::white(),
                           view.sprites[static_cast<std::size_t>(i)]);
        // The ship is fitted into the 150 px square without being stretched.
        ship.preserveAspect = true;
        text(face.entity(), "名", RectSpec::at(kCentre, {200, 30}, {0, -84}), names[i], 20, colors::kText);
        face.entity().addComponent<RotationImageItem>();
        view.itemEntity.push_back(&face.entity());
    }

    // Page markers (nomal, skin1, skin2) and page dots.
    const GameData& g = GameData::Instance();
    // In page order, not card order: entry 0 is the standard ship, which is never locked, while
    // card 0 is skin1. The values are a snapshot taken at build time, so a ship unlocked later
    // needs its marker's Lock changed as well.
    const bool locked[] = {false, !g.skin1, !g.skin2};
    for (int i = 0; i < 3; ++i) {
        // Centres the three pages around 0: -36, 0 and 36.
        const float x = (static_cast<float>(i) - 1) * 36;
        sd::Entity& marker = rect(frame, "page" + std::to_string(i + 1), RectSpec::at(kCentre, {28, 8}, {x, -104})).entity();
        // Page 1 is skin1, the ship of the card that starts in the middle, so it begins with the
        // highlight colour and the lit dot.
        image(marker, "色", RectSpec::fill(),
              i == 1 ? sd::Color(1, 124.0f / 255.0f, 0, 1) : sd::Color(0, 96.0f / 255.0f, 1, 1));
        // The lock flag is written on the page marker's item; the cards carry the same component,
        // but theirs is left alone here.
        marker.addComponent<RotationImageItem>().Lock = locked[i];
        view.preItemEntity.push_back(&marker);
        auto& dot = image(frame, "dot" + std::to_string(i + 1), RectSpec::at(kCentre, {20, 20}, {x, -124}),
                          sd::Color::white(), metaSprite(i == 1 ? "dot_on.svg" : "dot_off.svg"));
        view.iconIdxEntity.push_back(&dot);
    }
    // The position is the meaning: 0 is off and 1 is on. In the next list 0 is locked, 1 owned and
    // 2 in use.
    view.idxIconSprite = {metaSprite("dot_off.svg"), metaSprite("dot_on.svg")};
    view.buyIconSprites = {metaSprite("icon_lock.svg"), metaSprite("icon_owned.svg"), metaSprite("icon_inuse.svg")};

    // The button under the carousel, its icon, and the two panels beside it.
    view.useButton = &labelButton(frame, "useButton", "使用", RectSpec::at(kCentre, {200, 52}, {0, -170}), colors::kCyan, 22);
    view.buyIcon = &image(frame, "buyIcon", RectSpec::at(kCentre, {44, 44}, {-130, -170}), sd::Color::white(),
                          metaSprite("icon_lock.svg"));
    // Has exactly the same rect as AdPanel below, so only one of the two can be readable at a
    // time.
    sd::Entity& buy = image(frame, "buyPanel", RectSpec::at(kCentre, {230, 40}, {240, -170}), colors::kPanel).entity();
    // The price is fixed text; changing what a ship costs does not change it.
    text(buy, "价格", RectSpec::fill(), "2000 金币 + 10 信号币", 17, colors::kAmber);
    view.buyPanel = &buy;
    sd::Entity& ad = image(frame, "AdPanel", RectSpec::at(kCentre, {230, 40}, {240, -170}), colors::kPanel).entity();
    text(ad, "说明", RectSpec::fill(), "看完视频即可解锁", 17, colors::kGreen);
    view.AdPanel = &ad;
    // Beside the page dots: the head of the frame has the hangar's sub-buttons.
    text(frame, "提示", RectSpec::at(kCentre, {260, 24}, {236, -114}), "左右滑动或按 ← → 切换", 15, colors::kDim);

    view.Ad_Id = sd::Settings::current().adPlacementSkin;
    const HomeSounds& sounds = homeSounds();
    view.turnSound = sounds.click;
    view.buySound = sounds.install;
    view.refuseSound = sounds.refuse;
    return view;
}

}  // namespace content
