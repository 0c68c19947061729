#pragma once
// Draws a sprite at its Entity: position, z rotation and scale from the Entity's world
// transform, tinted by color() (alpha included). Drawn in ascending sortingOrder, ties in
// creation order. The world size is the sprite's size (pixels / pixelsPerUnit) times the
// Entity's scale; a negative scale mirrors like flipX/flipY.
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace sd {

class SpriteRenderer : public Component, public WorldDrawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    int sortingOrder() const override { return order_; }
    void setSortingOrder(int order) { order_ = order; }

    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool f) { flipY_ = f; }

    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode b) { blend_ = b; }

    /// World units: sprite size times the Entity's world scale (absolute values).
    Vec2 size() const;

    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(Renderer& renderer, const Camera& camera) const override;

    void onEnable() override;
    void onDisable() override;

private:
    Sprite sprite_;
    Color color_ = Color::white();
    int order_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace sd
