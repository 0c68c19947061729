#pragma once
// Builders for the usual widget trees, for scene builders in content/. Each call creates the
// Entities under `parent` with their RectTransforms and components wired together, and
// returns the main component; the Entities can be found by the names given (child 0 of a
// button is its label, of a joystick its knob). All sizes and positions are canvas pixels.
//
//     Entity& hud = UiFactory::canvas(scene, {.name = "HUD", .match = 0.5f});
//     Button& fire = UiFactory::button(hud, {.name = "attButton",
//         .rect = RectSpec::at({1, 0}, {160, 160}, {-140, 140}), .label = "开火"});
//     fire.onClick().addListener([] { ... });
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace sd {
class Entity;
class Scene;
}  // namespace sd

namespace sd::ui {

class Button;
class Image;
class InputField;
class Joystick;
class RectTransform;
class ScrollRect;
class Text;

/// Where a rect goes in its parent (see RectTransform for the terms).
struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};  // sizeDelta: the size itself for point anchors
    Vec2 position{};      // anchoredPosition

    /// Pinned to one point of the parent (anchor 0..1), pivot at the rect's centre by default.
    static RectSpec at(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f}) {
        return {anchor, anchor, pivot, size, position};
    }
    /// Stretched over the parent with margins (left, bottom / right, top).
    static RectSpec fill(Vec2 marginMin = {}, Vec2 marginMax = {}) {
        return {{0, 0},
                {1, 1},
                {0.5f, 0.5f},
                marginMin * -1.0f - marginMax,
                (marginMin - marginMax) * 0.5f};
    }
};

struct CanvasDef {
    std::string name = "Canvas";
    int sortingOrder = 0;
    float match = 0.0f;  // width-or-height match of the scaler
    Vec2 referenceResolution{960, 540};
};

struct ImageDef {
    std::string name = "Image";
    RectSpec rect;
    Color color = Color::white();
    Sprite sprite;
    bool raycastTarget = true;
};

struct TextDef {
    std::string name = "Text";
    RectSpec rect;
    std::string text;
    float fontSize = 24;
    Alignment alignment = Alignment::MiddleCenter;
    Color color = Color::white();
    bool wrap = true;
};

struct ButtonDef {
    std::string name = "Button";
    RectSpec rect;
    Color color = Color::white();
    Sprite sprite;
    std::string label;  // child 0, a Text stretched over the button (made even when empty)
    float fontSize = 24;
    Color labelColor = Color::black();
};

struct SliderDef {
    std::string name = "Slider";
    RectSpec rect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 24}, {}};
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    Color track = Color::rgb8(40, 48, 70);
    Color fill = Color::rgb8(61, 224, 255);
    Color handle = Color::white();
    float handleWidth = 24;
};

struct ScrollbarDef {
    std::string name = "Scrollbar";
    RectSpec rect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 20}, {}};
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float size = 0.2f, value = 0;
    Color track = Color::rgb8(40, 48, 70);
    Color handle = Color::rgb8(61, 224, 255);
};

struct ScrollViewDef {
    std::string name = "Scroll View";
    RectSpec rect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {}};
    Color background = Color::rgb8(0, 0, 0, 160);
    Padding padding;
    float spacing = 0;
    bool scrollbar = true;  // a vertical scrollbar on the right edge
    float scrollbarWidth = 12;
};

/// The parts of a scroll view: rows go under `content`, which stacks and fits them.
struct ScrollView {
    ScrollRect* scrollRect = nullptr;
    RectTransform* viewport = nullptr;  // "ViewPort", masked (the name the game looks up)
    RectTransform* content = nullptr;   // "ViewPort/Content": vertical group + size fitter
    Scrollbar* scrollbar = nullptr;     // "Scrollbar Vertical", or nullptr
};

struct InputFieldDef {
    std::string name = "InputField";
    RectSpec rect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 44}, {}};
    std::string placeholder;
    float fontSize = 24;
    int characterLimit = 0;
    Color background = Color::rgb8(0, 0, 0, 200);
    Color textColor = Color::rgb8(51, 255, 102);
    Color placeholderColor = Color::rgb8(51, 255, 102, 110);
    float padding = 8;
};

struct JoystickDef {
    std::string name = "Fixed Joystick";
    RectSpec rect = RectSpec::at({0, 0}, {220, 220}, {170, 170});
    float knobSize = 90;
    float deadZone = 0;
    Color ring = Color::rgb8(255, 255, 255, 70);
    Color knob = Color::rgb8(255, 255, 255, 170);
    Sprite ringSprite, knobSprite;
};

class UiFactory {
public:
    /// A root screen-space canvas with a scaler.
    static Entity& canvas(Scene& scene, const CanvasDef& def = {});
    /// An Entity with only a RectTransform.
    static RectTransform& rect(Entity& parent, std::string name, const RectSpec& spec);
    static Image& image(Entity& parent, const ImageDef& def);
    static Text& text(Entity& parent, const TextDef& def);
    static Button& button(Entity& parent, const ButtonDef& def);
    /// Children "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider& slider(Entity& parent, const SliderDef& def);
    /// Child "Sliding Area/Handle".
    static Scrollbar& scrollbar(Entity& parent, const ScrollbarDef& def);
    static ScrollView scrollView(Entity& parent, const ScrollViewDef& def);
    /// Children "Text" and "Placeholder".
    static InputField& inputField(Entity& parent, const InputFieldDef& def);
    /// Child 0 "Handle" is the knob.
    static Joystick& joystick(Entity& parent, const JoystickDef& def);
};

}  // namespace sd::ui
