#pragma once
// What the home screen's panels share: the dim layer that covers the screen behind a panel and
// takes its pointer, the cut-corner frame in the middle with the panel's title on top, the
// way back in the frame's corner, and the buttons with a dark label on a coloured face.
// Sizes and positions are canvas pixels of the 960 x 540 reference.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiFactory.h"

namespace sd {
class Entity;
}
namespace sd::ui {
class Button;
}

namespace content::panel {

inline constexpr sd::Vec2 kCentre{0.5f, 0.5f};

/// An art file of content/art/meta.
sd::Sprite metaSprite(const std::string& file);

/// A button with a dark label on a face of `color`.
sd::ui::Button& labelButton(sd::Entity& parent, const std::string& name, const std::string& label,
                            const sd::ui::RectSpec& r, sd::Color color, float fontSize = 20);

struct FramedPanelDef {
    std::string name;
    std::string title;
    std::string frameName = "框";
    sd::Vec2 size{760, 420};
    float titleY = 172;      // the title's centre above the frame's centre
    float titleSize = 28;
    float dim = 0.65f;       // opacity of the dim layer
};

struct FramedPanel {
    sd::Entity& panel;  // full screen: the dim layer and the frame
    sd::Entity& frame;
};

/// A full-screen panel under `parent`: the dim layer (it catches the pointer, so nothing
/// behind the panel is pressed), the frame and its title.
FramedPanel framedPanel(sd::Entity& parent, const FramedPanelDef& def);

/// The way back ("返回") in the frame's top right corner.
sd::ui::Button& backButton(sd::Entity& frame, float fontSize = 20);

/// A thin outline on the inside of an Entity's rect.
void outline(sd::Entity& e, sd::Color color, float width = 2);

}  // namespace content::panel
