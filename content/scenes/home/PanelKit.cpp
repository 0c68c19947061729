/*
 * Shared building blocks for the home panels: sprite loading from meta/, coloured buttons, a
 * dimmed full-screen panel with a centred frame, and a border. They only create widgets; behaviour
 * and visibility are left to the caller.
 */
#include "content/scenes/home/PanelKit.h"

#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace content::panel {

using sd::ui::RectSpec;

sd::Sprite metaSprite(const std::string& file) { return sd::Sprite::load("meta/" + file); }

sd::ui::Button& labelButton(sd::Entity& parent, const std::string& name, const std::string& label,
                            const RectSpec& r, sd::Color color, float fontSize) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = r;
    d.color = color;
    d.label = label;
    d.fontSize = fontSize;
    d.labelColor = sd::Color::rgb8(0x07, 0x0b, 0x1a);
    return sd::ui::UiFactory::button(parent, d);
}

FramedPanel framedPanel(sd::Entity& parent, const FramedPanelDef& def) {
    sd::Entity& panel = hud::rect(parent, def.name, RectSpec::fill()).entity();
    // Created before the frame so it lies behind it. The last argument makes it take presses, so
    // widgets drawn beneath it cannot be pressed through the dimmed area.
    hud::image(panel, "暗", RectSpec::fill(), sd::Color(0, 0, 0, def.dim), {}, true);
    sd::Entity& frame =
        hud::image(panel, def.frameName, RectSpec::at(kCentre, def.size), sd::Color::white(), metaSprite("panel_frame.svg"))
            .entity();
    hud::text(frame, "标题", RectSpec::at(kCentre, {400, 40}, {0, def.titleY}), def.title, def.titleSize,
              hud::colors::kCyan);
    return {panel, frame};
}

sd::ui::Button& backButton(sd::Entity& frame, float fontSize) {
    // Measured from the frame's top right corner: the 90 x 40 button ends 15 px from the right
    // edge and 14 px from the top.
    return labelButton(frame, "返回", "返回", RectSpec::at({1, 1}, {90, 40}, {-60, -34}), hud::colors::kDim, fontSize);
}

void outline(sd::Entity& e, sd::Color c, float w) {
    // Each strip is anchored along one whole side, so it follows the entity's size, and its pivot
    // lies on that side, so the thickness w grows inwards.
    const RectSpec edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, w}, {}},
                              {{0, 0}, {1, 0}, {0.5f, 0}, {0, w}, {}},
                              {{0, 0}, {0, 1}, {0, 0.5f}, {w, 0}, {}},
                              {{1, 0}, {1, 1}, {1, 0.5f}, {w, 0}, {}}};
    for (const RectSpec& r : edges) sd::ui::UiFactory::image(e, {"边", r, c, {}, false});
}

}  // namespace content::panel
