#pragma once
// "sample-video": a button that shows the simulated rewarded video (its panel counts down and
// offers the close button; closing early gives nothing), the provider's events logged on
// screen with their times, coins paid for each reward, and switches that make the simulated
// loads or plays fail.
namespace sd {
class Scene;
}

namespace sd::samples {

class VideoSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
