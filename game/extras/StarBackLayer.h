#pragma once
// One depth layer of the star backdrop: `count` small stars drawn in the world behind the
// field, each at a home place in a box round the camera. Drawn through the camera at the
// moment of drawing, a star sits at home - camera * (1 - parallax), wrapped into the box: a
// layer with parallax 0 stays put in the world like the field, one with parallax 1 stays put
// on the screen like the nebula behind it, and the layers between slide at their own rates as
// the camera moves, the nearer the faster.
//
// The layer draws its stars itself (one drawable, no Entity per star), so a hundred and fifty
// stars cost a few multiplications each and one entry in the draw order.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

class StarBackLayer : public sd::Behaviour, public sd::WorldDrawable {
public:
    /// Draws the stars' homes and looks (cosmetic stream) unless they are given.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Where a star of home place `home` sits, relative to the camera, when the camera is at
    /// `camera`: home - camera * (1 - parallax), wrapped into [-box/2, box/2).
    static sd::Vec2 placeOf(sd::Vec2 home, sd::Vec2 camera, float parallax, sd::Vec2 box);

    int sortingOrder() const override { return order; }
    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(sd::Renderer& renderer, const sd::Camera& camera) const override;

    // Designer fields.
    float parallax = 0.8f;            // 0..1: how much of the camera's motion the layer follows
    sd::Vec2 box{52, 30};             // world units the stars wrap in; covers the widest view
    std::vector<sd::Sprite> sprites;  // the stars' looks
    int count = 0;                    // stars
    float width = 0.2f;               // a star's size, world units
    sd::Color color = sd::Color::white();
    int order = -980;

    /// Each star's home place and look (an index into sprites).
    std::vector<sd::Vec2> homes;
    std::vector<int> looks;
};
