#pragma once
// A line (or block) of text drawn on top of the screen at a pixel position: sample captions,
// frame-rate readouts, debug output. Real interface text belongs on the UI canvas; this is
// the small built-in overlay that needs no canvas.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Component.h"

namespace sd {

class ScreenLabel : public Component, public ScreenDrawable {
public:
    std::string text;       // rich-text markup
    Vec2 position{16, 16};  // screen pixels
    Vec2 anchor{0, 0};      // 0..1 of the screen the position is measured from
    Vec2 pivot{0, 0};       // 0..1 of the text block, from its top-left
    float sizePx = 24.0f;   // font size, screen pixels
    float maxWidth = 0.0f;  // screen pixels; 0: no wrapping
    TextAlign align = TextAlign::Left;
    Color color = Color::white();
    int order = 100;
    int maxVisible = -1;  // characters shown (-1: all)

    int screenOrder() const override { return order; }
    void drawScreen(Renderer& renderer) override;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sd
