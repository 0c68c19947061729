/*
 * Assembles a signal source's caption as a small tree: the label on top, its line as first child,
 * and a shrunken world-space canvas with the text as second. The line must be created before the
 * canvas, because it is expected at child index 0. Both the line and the text start empty, and the
 * Lable component is added last, with the source as its origin and its target.
 */
#include "content/templates/SignalCaption.h"

#include "content/DrawOrder.h"
#include "engine/core/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/narrative/Lable.h"

namespace content {

namespace {
// World units per canvas pixel of the caption: its 34 px letters are about 0.7 units tall.
constexpr float kCanvasScale = 0.02f;
}  // namespace

sd::Entity& buildSignalCaption(sd::Scene& s, sd::Entity& parent, sd::Entity& source) {
    sd::Entity& label = s.createEntity("信号源标注", &parent);
    label.setTag("lable");
    auto& line = s.createEntity("引线", &label).addComponent<sd::LineRenderer>();
    line.setPositionCount(0);
    line.setSortingOrder(draw::kText);

    sd::Entity& canvas = s.createEntity("Canvas", &label);
    canvas.addComponent<sd::ui::RectTransform>().setSize({200, 60});
    auto& c = canvas.addComponent<sd::ui::Canvas>();
    c.setRenderMode(sd::ui::RenderMode::WorldSpace);
    c.setSortingOrder(draw::kText);
    // Shrinks the 200 by 60 pixel canvas to 4 by 1.2 world units.
    canvas.setLocalScale({kCanvasScale, kCanvasScale, 1});
    sd::Entity& caption = s.createEntity("文本显示", &canvas);
    auto& rt = caption.addComponent<sd::ui::RectTransform>();
    rt.setSize({200, 40});
    rt.setPivot({0.0f, 0.5f});  // written from the end of the line onwards
    auto& text = caption.addComponent<sd::ui::Text>();
    text.setFontSize(34);
    text.setColor(sd::Color::white());
    text.setAlignment(sd::ui::Alignment::MiddleLeft);
    // A long caption stays on one line and runs past the 200 pixel box instead of breaking.
    text.setWrap(false);

    Lable& l = label.addComponent<Lable>();
    l.createPostiion = &source;
    l.followTarget = &source;
    return label;
}

}  // namespace content
