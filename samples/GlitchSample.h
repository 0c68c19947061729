#pragma once
// "sample-glitch": the camera's full-screen analog glitch over a few sprites and a title.
namespace sd {
class Scene;
}

namespace sd::samples {

class GlitchSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
