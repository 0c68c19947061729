/*
 * Lays the markup out again on each draw and hands the block to the renderer, while enabling and
 * disabling add it to and remove it from the scene's RenderSystem.
 */
#include "engine/render/ScreenLabel.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace sd {

void ScreenLabel::drawScreen(Renderer& renderer) {
    if (text.empty() || color.a <= 0.0f) return;
    TextLayoutOptions o;
    o.size = sizePx;
    o.maxWidth = maxWidth;
    o.align = align;
    o.maxVisible = maxVisible;
    TextBlock block = TextLayout::layout(text, o);
    TextPlacement at;
    // Anchor (1, 0) and position (-16, 16) on a 1280-wide screen give (1264, 16).
    at.position = {anchor.x * Screen::width() + position.x,
                   anchor.y * Screen::height() + position.y};
    at.pivot = pivot;
    at.tint = color;
    renderer.drawText(block, at);
}

void ScreenLabel::onEnable() {
    scene().system<RenderSystem>().addScreen(*this);
}
void ScreenLabel::onDisable() {
    scene().system<RenderSystem>().removeScreen(*this);
}

}  // namespace sd
