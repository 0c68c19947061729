#include <string>

#include "content/BuffTable.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"
#include "game/upgrades/BuffSystem.h"

namespace content {

namespace hud {

sd::ui::RectTransform& rect(sd::Entity& parent, const std::string& name,
                            const sd::ui::RectSpec& r) {
    return sd::ui::UiFactory::rect(parent, name, r);
}

sd::ui::Image& image(sd::Entity& parent, const std::string& name, const sd::ui::RectSpec& r,
                     sd::Color color, const sd::Sprite& sprite, bool raycast) {
    sd::ui::ImageDef d;
    d.name = name;
    d.rect = r;
    d.color = color;
    d.sprite = sprite;
    d.raycastTarget = raycast;
    return sd::ui::UiFactory::image(parent, d);
}

sd::ui::Text& text(sd::Entity& parent, const std::string& name, const sd::ui::RectSpec& r,
                   const std::string& content, float size, sd::Color color,
                   sd::ui::Alignment align) {
    sd::ui::TextDef d;
    d.name = name;
    d.rect = r;
    d.text = content;
    d.fontSize = size;
    d.color = color;
    d.alignment = align;
    return sd::ui::UiFactory::text(parent, d);
}

sd::Sprite hudSprite(const std::string& file) {
    return sd::Sprite::load("hud/" + file);
}

}  // namespace hud

namespace {

void buildBuffSystem(GameSceneRefs& refs) {
    auto& buffs = refs.scene->createEntity("BuffSystem", refs.managers).addComponent<BuffSystem>();
    buffs.iconSprites = buffIcons();  // the buff table's icon column
}

}  // namespace

// The HUD canvas, its controller and its widgets; the buff catalogue and its icons.
void buildHudSection(GameSceneRefs& refs) {
    buildBuffSystem(refs);

    sd::ui::CanvasDef cd;
    cd.name = "HUD";
    cd.sortingOrder = 10;
    refs.hud = &sd::ui::UiFactory::canvas(*refs.scene, cd);
    UIManger& ui = refs.hud->addComponent<UIManger>();
    ui.player = refs.ship;

    hud::HudBuild b{refs, *refs.hud, ui};
    hud::buildFrames(b);
    hud::buildStatus(b);
    hud::buildControls(b);
    hud::buildOverlays(b);
    hud::buildModalViews(b);
    hud::buildTerminal(b);
    hud::buildRobot(b);
    // The pause covers the robot (it talks over the cards, but its head and line would sit
    // on the pause box's title); the menu button and what comes after stay above the pause.
    if (ui.stopView && ui.stopView->parent())
        ui.stopView->setSiblingIndex(static_cast<int>(ui.stopView->parent()->childCount()) - 1);
    hud::buildTopButtons(b);
    hud::buildDeathViews(b);
}

}  // namespace content
