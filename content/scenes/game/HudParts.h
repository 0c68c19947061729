#pragma once
// The parts of the game scene's HUD, built in draw order by buildHudSection (HudSection.cpp):
// the screen frames, the run's status, the touch controls, the modal views (dim layer, buff
// cards, pause), the top buttons and the layout panel. Positions and sizes are canvas pixels
// of the 960 x 540 landscape reference; everything is anchored to an edge or a corner so the
// HUD also reads on 1920 x 1080 and on narrow phones (2340 x 1080: 960 x 443 canvas pixels at
// the default width match).
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/UiFactory.h"

class UIManger;

namespace content {

struct GameSceneRefs;

namespace hud {

/// The neon palette of the HUD.
namespace colors {
inline constexpr sd::Color kCyan = sd::Color::rgb8(0x3d, 0xe0, 0xff);
inline constexpr sd::Color kMagenta = sd::Color::rgb8(0xff, 0x3d, 0x9a);
inline constexpr sd::Color kAmber = sd::Color::rgb8(0xff, 0xc2, 0x3d);
inline constexpr sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);
inline constexpr sd::Color kRed = sd::Color::rgb8(0xff, 0x4d, 0x5e);
inline constexpr sd::Color kText = sd::Color::rgb8(0xe8, 0xf6, 0xff);
inline constexpr sd::Color kDim = sd::Color::rgb8(0x8a, 0xa8, 0xc8);
inline constexpr sd::Color kPanel = sd::Color::rgb8(0x0d, 0x14, 0x30, 220);
inline constexpr sd::Color kTrack = sd::Color::rgb8(0x14, 0x1e, 0x3c, 230);
}  // namespace colors

/// What every part builds on.
struct HudBuild {
    GameSceneRefs& refs;
    sd::Entity& canvas;
    UIManger& ui;
};

// Small helpers over UiFactory.
sd::ui::RectTransform& rect(sd::Entity& parent, const std::string& name, const sd::ui::RectSpec& r);
sd::ui::Image& image(sd::Entity& parent, const std::string& name, const sd::ui::RectSpec& r,
                     sd::Color color, const sd::Sprite& sprite = {}, bool raycast = false);
sd::ui::Text& text(sd::Entity& parent, const std::string& name, const sd::ui::RectSpec& r,
                   const std::string& content, float size, sd::Color color,
                   sd::ui::Alignment align = sd::ui::Alignment::MiddleCenter);
/// An art file of content/art/hud.
sd::Sprite hudSprite(const std::string& file);

/// Corner brackets, the flight overlay and the space-walk frame.
void buildFrames(HudBuild& b);
/// Hit points, level and experience, kills, sector, coordinates, kill streak, task plan,
/// navigation sign.
void buildStatus(HudBuild& b);
/// Joystick, fire and dash buttons, fire-mode switch, restriction device button and gauge.
void buildControls(HudBuild& b);
/// The dim layer, the buff view with its two cards, and the pause view.
void buildModalViews(HudBuild& b);
/// The pause menu (MenuManger) in the pause view's box.
void buildPauseMenu(HudBuild& b, sd::Entity& view, sd::Entity& box);
/// The ship's terminal and, in its frame, the space station's console.
void buildTerminal(HudBuild& b);
/// The robot companion: the robot, its bubble and caret, the tip strip, the docking bar and
/// the signal sign (above the modal views: it talks over the level-up cards too).
void buildRobot(HudBuild& b);
/// Menu and skip-tutorial buttons (above the modal views), and the layout panel.
void buildTopButtons(HudBuild& b);
/// The backdrop, tutorial pages, scan line, sector banner, tip strips, hit strip, screen
/// border and outer frame, and the restriction device in the field.
void buildOverlays(HudBuild& b);
/// The jam and the dead view, over everything.
void buildDeathViews(HudBuild& b);

}  // namespace hud
}  // namespace content
