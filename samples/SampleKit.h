#pragma once
// What every module sample scene is made of: the navy camera, the title and the help line
// with the sample switcher, a 960 x 540 canvas, and widgets in the samples' neon look
// (dark panels with a cyan edge, white labels). Sizes are canvas pixels unless a name says
// world units.
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include "engine/core/Color.h"
#include "engine/ui/UiFactory.h"

namespace sd {
class Entity;
class Scene;
class ScreenLabel;
}  // namespace sd

namespace sd::samples {

namespace palette {
inline constexpr Color kNavy = Color::rgb8(0x07, 0x0b, 0x1a);
inline constexpr Color kPanel = Color::rgb8(0x0d, 0x14, 0x30, 230);
inline constexpr Color kButton = Color::rgb8(0x1b, 0x24, 0x44);
inline constexpr Color kTrack = Color::rgb8(40, 48, 70);
inline constexpr Color kCyan = Color::rgb8(0x3d, 0xe0, 0xff);
inline constexpr Color kMagenta = Color::rgb8(0xff, 0x3d, 0xbb);
inline constexpr Color kAmber = Color::rgb8(0xff, 0xb0, 0x2e);
inline constexpr Color kViolet = Color::rgb8(0xa4, 0x5c, 0xff);
inline constexpr Color kGreen = Color::rgb8(0x33, 0xff, 0x66);
inline constexpr Color kMuted = Color::rgb8(0x7f, 0xa8, 0xc8);
}  // namespace palette

/// The main camera (orthographic half height in world units) on the navy background.
Entity& addSampleCamera(Scene& scene, float orthographicSize = 5.0f);

/// A closed neon outline through local points (world units): a bright thin line over a faint
/// wide one (a child "Glow").
void addOutline(Entity& e, const std::vector<Vec3>& localPoints, Color color, int order);
/// The corners of a box of `size` centred on the origin, and points round a circle.
std::vector<Vec3> boxPoints(Vec2 size);
std::vector<Vec3> circlePoints(float radius, int count = 32);

/// Title top-left, `help` bottom-left (rich text; "0 返回" is added), and the SampleSwitcher.
/// Returns the help label so a sample can change it.
ScreenLabel& addSampleHeader(Scene& scene, const std::string& title, const std::string& help);

/// A screen label at the top-right corner for live readouts.
ScreenLabel& addReadout(Scene& scene, const std::string& name);

/// A root canvas scaled from 960 x 540 (match 0.5).
Entity& sampleCanvas(Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0);

/// A dark panel with a cyan top edge.
ui::Image& samplePanel(Entity& parent, const std::string& name, const ui::RectSpec& rect);

/// A text that lets pointers through (no wrapping unless asked).
ui::Text& sampleText(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                     std::string text, float fontSize = 18, Color color = Color::white(),
                     ui::Alignment align = ui::Alignment::MiddleLeft);

/// A dark button with a white label and a cyan lower edge; the colour tint shows its states.
ui::Button& sampleButton(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                         const std::string& label, float fontSize = 18);

/// A slider on a dark track with a cyan fill.
ui::Slider& sampleSlider(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                         float minValue, float maxValue, float value);

/// Where pointers went down during this frame (screen pixels), leaving out presses that
/// landed on a UI widget of the scene (those belong to the widget).
std::vector<Vec2> worldPresses(Scene& scene);

/// printf into a std::string (readouts).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The label text of a button made by sampleButton (or any button whose child 0 is a Text).
ui::Text* buttonLabel(ui::Button& button);

}  // namespace sd::samples
