#pragma once
// The hub sample scene "sample": neon SVG sprites, Chinese text typed out in the world, a
// ship flying a loop with a particle trail, bursts of sparks, line renderers, screen labels,
// and the list of the other samples.
namespace sd {
class Scene;
}

namespace sd::samples {

class HubSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
