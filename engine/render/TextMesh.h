#pragma once
// Text standing in the world: drawn at its Entity (position, z rotation, scale) in the CJK
// font, tinted by color(). size() is the font size in world units (roughly the height of a
// line); pivot() places the text block relative to the Entity (0..1, bottom-left origin like
// sprites: (0.5, 0.5) centres it). Rich-text tags are understood unless setRichText(false).
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Component.h"

namespace sd {

class Font;

class TextMesh : public Component, public WorldDrawable {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    /// World units.
    float size() const { return size_; }
    void setSize(float worldUnits);

    TextAlign alignment() const { return align_; }
    void setAlignment(TextAlign a);

    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }

    /// Wrapping width in world units; 0: no wrapping.
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float w);

    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);

    bool richText() const { return rich_; }
    void setRichText(bool on);

    /// Characters shown (-1: all); the rest keep their place (typing).
    int maxVisibleCharacters() const { return maxVisible_; }
    void setMaxVisibleCharacters(int n);

    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> f);

    int sortingOrder() const override { return order_; }
    void setSortingOrder(int order) { order_ = order; }

    /// Size of the text block in world units (before the Entity's scale).
    Vec2 bounds() const;
    /// The block as laid out for `pixelsPerUnit` screen pixels per world unit.
    const TextBlock& layoutFor(float pixelsPerUnit) const;

    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(Renderer& renderer, const Camera& camera) const override;

    void onEnable() override;
    void onDisable() override;

private:
    void dirty() { cacheValid_ = false; }

    std::string text_;
    Color color_ = Color::white();
    float size_ = 1.0f;
    TextAlign align_ = TextAlign::Center;
    Vec2 pivot_{0.5f, 0.5f};
    float maxWidth_ = 0.0f;
    float lineSpacing_ = 1.0f;
    bool rich_ = true;
    int maxVisible_ = -1;
    std::shared_ptr<Font> font_;
    int order_ = 0;

    mutable TextBlock cache_;
    mutable float cachePpu_ = 0.0f;
    mutable bool cacheValid_ = false;
};

}  // namespace sd
