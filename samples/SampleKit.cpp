/*
 * Supplies the shared building blocks of the sample scenes: camera, outlines, screen labels,
 * styled UI widgets and small input and text helpers. The builders create entities in the given
 * scene or under the given parent and return a reference for further setup. The widget helpers
 * fill a definition struct and pass it to UiFactory, adding decoration afterwards. Decorative
 * images and panels ignore raycasts, which matters to worldPresses: it drops presses that hit a UI
 * target.
 */
#include "samples/SampleKit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/SampleSwitcher.h"

namespace sd::samples {

using namespace palette;

Entity& addSampleCamera(Scene& s, float orthographicSize) {
    Entity& cam = s.createEntity("Main Camera");
    cam.setTag("MainCamera");
    // Ten units back from the z = 0 plane where the physics sample places its objects;
    // PhysicsPlayground passes the same distance to screenToWorld.
    cam.setLocalPosition({0, 0, -10});
    auto& c = cam.addComponent<Camera>();
    c.setOrthographicSize(orthographicSize);
    c.setBackgroundColor(kNavy);
    return cam;
}

void addOutline(Entity& e, const std::vector<Vec3>& localPoints, Color color, int order) {
    // The wide line needs its own child, leaving the entity itself to carry the thin one. Both use
    // local points, so they follow the entity when it moves or turns.
    Entity& glow = e.scene().createEntity("Glow", &e);
    for (Entity* target : {&glow, &e}) {
        auto& line = target->addComponent<LineRenderer>();
        line.setUseWorldSpace(false);
        line.setLoop(true);
        line.setPositions(localPoints);
        const bool wide = target == &glow;
        line.setWidth(wide ? 0.22f : 0.05f);
        line.setColor(wide ? color.withAlpha(0.15f) : color);
        line.setSortingOrder(order);
    }
}

// Corners run counter-clockwise from the bottom left, without repeating the first, as addOutline
// closes the loop. A size of (3, 0.35) gives x = ±1.5 and y = ±0.175.
std::vector<Vec3> boxPoints(Vec2 size) {
    Vec2 h = size * 0.5f;
    return {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
}

// Dividing by n leaves the closing point out: n = 4 and r = 1 give about (1,0), (0,1), (-1,0),
// (0,-1). A count of zero or less returns an empty list.
std::vector<Vec3> circlePoints(float r, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    }
    return pts;
}

ScreenLabel& addSampleHeader(Scene& s, const std::string& title, const std::string& help) {
    Entity& t = s.createEntity("Title");
    auto& tl = t.addComponent<ScreenLabel>();
    tl.text = title;
    tl.sizePx = 28;
    tl.position = {24, 16};

    Entity& h = s.createEntity("Help");
    auto& hl = h.addComponent<ScreenLabel>();
    hl.text = help + "   <color=#ffb02e>0</color> 返回样例首页";
    hl.sizePx = 17;
    hl.color = kMuted;
    hl.anchor = {0, 1};
    hl.pivot = {0, 1};
    // Screen y grows downwards, so a negative offset from the bottom anchor lifts the text into
    // view.
    hl.position = {24, -14};
    // The switcher shares the help label's entity: deactivating that entity to hide the help would
    // also turn off the sample keys.
    h.addComponent<SampleSwitcher>();
    return hl;
}

ScreenLabel& addReadout(Scene& s, const std::string& name) {
    Entity& e = s.createEntity(name);
    auto& l = e.addComponent<ScreenLabel>();
    l.anchor = {1, 0};
    // Pivoting on the right edge makes longer text grow to the left, keeping the 24 pixel margin.
    l.pivot = {1, 0};
    l.position = {-24, 20};
    l.sizePx = 18;
    l.align = TextAlign::Right;
    l.color = kMuted;
    return l;
}

Entity& sampleCanvas(Scene& s, const std::string& name, int sortingOrder) {
    ui::CanvasDef d;
    d.name = name;
    d.sortingOrder = sortingOrder;
    d.match = 0.5f;
    return ui::UiFactory::canvas(s, d);
}

ui::Image& samplePanel(Entity& parent, const std::string& name, const ui::RectSpec& rect) {
    ui::ImageDef d;
    d.name = name;
    d.rect = rect;
    d.color = kPanel;
    // Lets presses on the bare panel through to the world, and so to worldPresses.
    d.raycastTarget = false;
    ui::Image& panel = ui::UiFactory::image(parent, d);
    ui::ImageDef edge;
    edge.name = "Edge";
    // Anchored to both top corners, the strip follows the panel's width and stays 2 high.
    edge.rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {}};
    edge.color = kCyan.withAlpha(0.8f);
    edge.raycastTarget = false;
    ui::UiFactory::image(panel.entity(), edge);
    return panel;
}

ui::Text& sampleText(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                     std::string text, float fontSize, Color color, ui::Alignment align) {
    ui::TextDef d;
    d.name = name;
    d.rect = rect;
    d.text = std::move(text);
    d.fontSize = fontSize;
    d.alignment = align;
    d.color = color;
    d.wrap = false;
    return ui::UiFactory::text(parent, d);
}

ui::Button& sampleButton(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                         const std::string& label, float fontSize) {
    ui::ButtonDef d;
    d.name = name;
    d.rect = rect;
    d.color = kButton;
    d.label = label;
    d.fontSize = fontSize;
    d.labelColor = Color::white();
    ui::Button& b = ui::UiFactory::button(parent, d);
    // Brighter when hovered, darker when held: the tint multiplies the dark fill, so the
    // highlight goes above white.
    b.colors.highlighted = Color(1.5f, 1.5f, 1.6f);
    b.colors.pressed = Color(0.6f, 0.6f, 0.7f);
    b.colors.disabled = Color(0.7f, 0.7f, 0.7f, 0.45f);
    ui::ImageDef edge;
    edge.name = "Edge";
    edge.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}};
    edge.color = kCyan;
    edge.raycastTarget = false;
    // Added after the factory has built the button, so the label keeps child index 0, where
    // buttonLabel looks for it.
    ui::UiFactory::image(b.entity(), edge);
    return b;
}

ui::Slider& sampleSlider(Entity& parent, const std::string& name, const ui::RectSpec& rect,
                         float minValue, float maxValue, float value) {
    ui::SliderDef d;
    d.name = name;
    d.rect = rect;
    d.minValue = minValue;
    d.maxValue = maxValue;
    d.value = value;
    d.track = kTrack;
    d.fill = kCyan;
    d.handle = Color::white();
    d.handleWidth = 18;
    return ui::UiFactory::slider(parent, d);
}

// The results are still screen positions; callers convert them with the camera. Several presses in
// one frame are all returned in event order, and a scene without a UiSystem filters none of them.
std::vector<Vec2> worldPresses(Scene& s) {
    std::vector<Vec2> out;
    const auto* ui = s.findSystem<ui::UiSystem>();
    for (const InputEvent& e : Input::events()) {
        if (e.type != InputEventType::PointerDown) continue;
        if (ui && ui->raycast(e.position)) continue;
        out.push_back(e.position);
    }
    return out;
}

// Output is cut to 511 bytes plus the terminator. Pass strings as c_str(), since a std::string
// can't go through %s.
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

// Returns null if there is no first child or it carries no Text, so check the result before use.
ui::Text* buttonLabel(ui::Button& button) {
    Entity* label = button.entity().child(0);
    return label ? label->getComponent<ui::Text>() : nullptr;
}

}  // namespace sd::samples
