#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"

namespace content::hud {

using sd::ui::RectSpec;

// The flight overlay (faded in when the ship flies), the space-walk frame (scaled out of sight
// while flying, 1.77 on the space walk) and the corner brackets of the screen frame.
void buildFrames(HudBuild& b) {
    UIManger& ui = b.ui;

    sd::ui::Image& sky = image(b.canvas, "skySanceUI", RectSpec::fill(), sd::Color::white(),
                               hudSprite("vignette.svg"));
    sky.setAlpha(0);
    ui.skySanceUI = &sky.entity();

    // Sized to 1 / 1.77 of the canvas so that the space walk's scale frames the whole screen
    // whatever its shape.
    const float k = 0.5f / 1.77f;
    sd::ui::RectSpec walk{{0.5f - k, 0.5f - k}, {0.5f + k, 0.5f + k}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    sd::Entity& frame = rect(b.canvas, "playerSanceUI", walk).entity();
    frame.setLocalScale({5.798602f, 5.798602f, 0});
    ui.playerSanceUI = &frame;
    const float s = 1.0f / 1.77f;  // sizes inside are divided by the frame's scale
    sd::ui::Text& hint =
        text(frame, "提示", RectSpec::at({0.5f, 0}, {560 * s, 30 * s}, {0, 64 * s}),
             "拖动摇杆或按 W A S D，在太空中行走", 20 * s, colors::kGreen);
    hint.entity().setActive(false);
    const sd::Color rim = colors::kGreen.withAlpha(0.8f);
    image(frame, "上", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 4 * s}, {0, 0}}, rim);
    image(frame, "下", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 4 * s}, {0, 0}}, rim);
    image(frame, "左", {{0, 0}, {0, 1}, {0, 0.5f}, {4 * s, 0}, {0, 0}}, rim);
    image(frame, "右", {{1, 0}, {1, 1}, {1, 0.5f}, {4 * s, 0}, {0, 0}}, rim);
    text(frame, "舱外", RectSpec::at({0.5f, 0}, {220 * s, 24 * s}, {0, 30 * s}), "EVA 舱外活动",
         15 * s, colors::kGreen.withAlpha(0.8f));

    // The frame of the HUD: four corner brackets (shown at creation).
    sd::Entity& corners = rect(b.canvas, "bianKuang", RectSpec::fill({6, 6}, {6, 6})).entity();
    corners.setActive(false);
    ui.bianKuang = &corners;
    const sd::Sprite corner = hudSprite("corner.svg");
    struct Corner {
        sd::Vec2 anchor;
        sd::Vec2 flip;
    };
    for (const Corner& c : {Corner{{0, 1}, {1, 1}}, Corner{{1, 1}, {-1, 1}},
                            Corner{{0, 0}, {1, -1}}, Corner{{1, 0}, {-1, -1}}}) {
        // Pivot at the centre: the flip mirrors the bracket in place.
        const sd::Vec2 inward{c.anchor.x > 0 ? -17.0f : 17.0f, c.anchor.y > 0 ? -17.0f : 17.0f};
        auto& img = image(corners, "角", RectSpec::at(c.anchor, {34, 34}, inward),
                          colors::kCyan.withAlpha(0.7f), corner);
        img.entity().setLocalScale({c.flip.x, c.flip.y, 1});
    }
}

}  // namespace content::hud
