#pragma once
// One depth layer of the star backdrop. Its Entity rides on the camera; its children (the
// stars) keep a home place each and are moved, late in the frame, opposite to the camera's
// motion by (1 - parallax) of it, wrapped inside a box around the camera. So a layer with
// parallax 0 stays put in the world like the field, one with parallax 1 stays put on the
// screen like the nebula behind it, and the layers between slide at their own rates: the
// nearer, the faster.
//
// Runs after the camera manager's late update (higher execution order), so it sees where the
// camera settled this frame, shake included.
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Behaviour.h"

class StarBackLayer : public sd::Behaviour {
public:
    static constexpr int kExecutionOrder = 50;
    int executionOrder() const override { return kExecutionOrder; }

    /// Gives every child a home place in the box (cosmetic stream) unless it has one.
    void start() override;
    void lateUpdate() override;

    /// Where a star of home place `home` sits, relative to the camera, when the camera is at
    /// `camera`: home - camera * (1 - parallax), wrapped into [-box/2, box/2).
    static sd::Vec2 placeOf(sd::Vec2 home, sd::Vec2 camera, float parallax, sd::Vec2 box);

    // Designer fields.
    float parallax = 0.8f;  // 0..1: how much of the camera's motion the layer follows
    sd::Vec2 box{52, 30};   // world units the stars wrap in; covers the widest zoomed-out view
    sd::Entity* camera = nullptr;  // the camera the layer rides on (its parent by default)

    /// The stars' home places, one per child, in child order.
    std::vector<sd::Vec2> homes;

private:
    void place();
};
