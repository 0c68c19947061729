#pragma once
// "sample-nav": a grid graph baked from the colliders of two walls and an asteroid; a click
// sends the ship round them along an A* path (drawn as a line, the blocked cells as dots). The
// ship's follower has its movement and turning switches on toggle buttons, and a chaser whose
// destination holder follows the ship.
namespace sd {
class Scene;
}

namespace sd::samples {

class NavSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
