#include "content/scenes/home/LogoPanel.h"

#include "content/scenes/game/HudParts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Ui.h"
#include "game/extras/LogoAnim.h"
#include "game/extras/RotateAdd.h"

using sd::ui::RectSpec;

namespace content {

// Black over the whole screen (it takes the presses that skip it), the mark in the middle on
// its swelling glow, the random icon beside it, and the studio name with its bar below.
sd::Entity& buildLogoPanel(sd::Entity& canvas) {
    namespace c = hud::colors;
    auto& panel = hud::image(canvas, "logoPanel", RectSpec::fill(),
                             sd::Color::rgb8(0x07, 0x0b, 0x1a), {}, true);
    sd::Entity& p = panel.entity();
    auto& anim = p.addComponent<LogoAnim>();

    anim.backGroup = &hud::image(p, "backGroup", RectSpec::at({0.5f, 0.5f}, {420, 420}, {0, 40}),
                                 sd::Color::white(), sd::Sprite::load("logo/logo_back.svg"))
                          .entity();
    anim.LogoImage = &hud::image(p, "LogoImage", RectSpec::at({0.5f, 0.5f}, {150, 150}, {0, 50}),
                                 sd::Color::white(), sd::Sprite::load("logo/logo_mark.svg"))
                          .entity();
    anim.LogoImage->setLocalEulerAngles({0, 0, 90});  // turns upright first

    sd::Entity& icon =
        hud::rect(p, "zhongliIcon", RectSpec::at({0.5f, 0.5f}, {56, 56}, {118, 118})).entity();
    hud::image(icon, "icon", RectSpec::fill(), sd::Color::white())
        .entity()
        .addComponent<RotateAdd>()
        .speed = 40;
    anim.zhongliIcon = &icon;
    for (const char* art :
         {"robot/body.svg", "exploration/station.svg", "exploration/warp.svg", "field/signal.svg"})
        anim.randomIcon.push_back(sd::Sprite::load(art));

    // The name is built four times its size and scaled down to 0.24 by the splash.
    anim.GzsName =
        &hud::rect(p, "GzsName", RectSpec::at({0.5f, 0.5f}, {1600, 200}, {0, -86})).entity();
    anim.GzsName->setLocalScale({0, 0, 0});
    auto& name = hud::text(*anim.GzsName, "GzsNameText", RectSpec::fill(), "DRIFTWORKS  漂流工坊",
                           120, c::kDim.withAlpha(0.5f));
    name.setWrap(false);
    anim.GzsNameText = &name;
    anim.Heng =
        &hud::image(p, "Heng", RectSpec::at({0.5f, 0.5f}, {64, 3}, {0, -116}), c::kCyan).entity();
    anim.Heng->setLocalScale({0, 1, 1});
    p.setActive(false);
    return p;
}

}  // namespace content
