#pragma once
// A text in the UI: the CJK font (Font::defaultFont unless set), size in canvas pixels, colour,
// alignment in its rect (9 positions), wrapping at the rect's width, line spacing, and rich
// text: <color=...>, <b>, <size=...> and the effect tag <shake>, whose characters jitter by up
// to shakeStrength canvas pixels, a new offset every shakeInterval frames. The jitter is a
// seeded hash of (character, frame number): the same frame always shows the same picture, and
// it draws nothing from the game's random generator.
//
// Typing text out: setMaxVisibleCharacters(n) shows the first n visible characters with the
// layout of the whole text (lines do not re-flow), or setText with RichText::prefix.
//
// Texts do not catch pointers by default (a label over the joystick must not block it); a
// press on a button's label still reaches the button, which is up the hierarchy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace sd {
class Font;
}

namespace sd::ui {

class Text : public Graphic, public LayoutSource {
public:
    Text() { setRaycastTarget(false); }
    explicit Text(std::string text) : text_(std::move(text)) { setRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text);

    /// Canvas pixels (24 by default).
    float fontSize() const { return size_; }
    void setFontSize(float px);
    Alignment alignment() const { return align_; }
    void setAlignment(Alignment a);
    /// Wrap lines at the rect's width (on by default); off: lines run past the rect.
    bool wrap() const { return wrap_; }
    void setWrap(bool w);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    bool richText() const { return rich_; }
    void setRichText(bool on);
    /// Characters shown (-1: all).
    int maxVisibleCharacters() const { return maxVisible_; }
    void setMaxVisibleCharacters(int n);
    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> f);

    float shakeStrength = 2.0f;  // canvas pixels
    int shakeInterval = 2;       // frames between new offsets

    /// Visible characters (tags excluded).
    int visibleLength() const;
    /// The <shake> spans, in visible characters.
    std::vector<RichEffectSpan> shakeSpans() const;
    bool isShaking(int charIndex) const;
    /// The jitter of a shaking character at a frame (zero for characters that do not shake).
    Vec2 shakeOffset(int charIndex, long frame) const;

    /// Canvas pixels: the width of the longest line without wrapping, and the height of the
    /// text wrapped at the rect's current width.
    float preferredWidth() const;
    float preferredHeight() const;
    float layoutPreferredSize(int axis) const override;
    bool layoutSourceOn() const override { return isActiveAndEnabled(); }

    /// Where a caret before visible character `index` goes, in local canvas pixels relative
    /// to the pivot: x at that character's left edge (after the last one for index >= length),
    /// y at the middle of its line.
    Vec2 caretPosition(int index) const;

    /// The text laid out in canvas pixels for glyphs rasterised at `pixelsPerUnit` screen
    /// pixels per canvas pixel (cached while nothing changes).
    const TextBlock& layoutBlock(float pixelsPerUnit) const;

    bool raycastHit(Vec2 worldPoint) const override;
    void populateMesh(UiMesh& mesh) const override;
    void draw(Renderer& renderer, const UiDrawContext& ctx) const override;

private:
    TextLayoutOptions options(float pixelsPerUnit, float maxWidth) const;
    /// The text or its look changed: drop the caches and ask for a layout pass.
    void dirty();

    std::string text_;
    float size_ = 24.0f;
    Alignment align_ = Alignment::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool rich_ = true;
    int maxVisible_ = -1;
    std::shared_ptr<Font> font_;

    /// The pixels per canvas pixel to rasterise at for a draw at `ppu` (see draw()).
    float rasterPpuFor(float ppu) const;

    mutable TextBlock cache_;
    mutable float cachePpu_ = 0.0f;
    mutable float drawnPpu_ = 0.0f;   // the screen scale of the last draw
    mutable float rasterPpu_ = 0.0f;  // the scale its glyphs were rasterised at
    mutable float cacheWidth_ = -1.0f;
    mutable bool cacheValid_ = false;
    // Measured sizes, kept until the text or its look changes (layouts ask every pass).
    mutable float prefWidth_ = 0.0f;
    mutable bool prefWidthValid_ = false;
    mutable float prefHeight_ = 0.0f;
    mutable float prefHeightWidth_ = 0.0f;  // the wrap width prefHeight_ was measured at
    mutable bool prefHeightValid_ = false;
};

}  // namespace sd::ui
