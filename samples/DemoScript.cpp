/*
 * Keeps a time-sorted list of steps and runs those that are due each frame, with next_ marking the
 * first one still waiting. start() decides once whether the script is active and sets its zero
 * time.
 */
#include "samples/DemoScript.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

namespace sd::samples {

DemoScript& DemoScript::at(float seconds, std::function<void()> step) {
    Step s{seconds, std::move(step)};
    // The search begins at next_, so a step added late with a past time still runs instead of
    // landing among finished ones.
    auto pos =
        std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), s,
                         [](const Step& a, const Step& b) { return a.seconds < b.seconds; });
    steps_.insert(pos, std::move(s));
    return *this;
}

bool DemoScript::unattended() {
    const Application* app = Application::current();
    return !app || app->config().mode == AppConfig::Mode::Headless;
}

Vec2 DemoScript::screenCenter(const Entity& uiEntity) {
    const ui::RectTransform* rt = ui::RectTransform::of(uiEntity);
    if (!rt) return {};
    // Corners 0 and 2 are opposite, so their mean is the centre.
    auto c = rt->worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

Vec2 DemoScript::worldToScreen(Vec3 world) {
    const Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 s = cam->worldToScreen(world);
    return {s.x, s.y};
}

void DemoScript::tapOn(const Entity& uiEntity) {
    InputInjector::tap(0, screenCenter(uiEntity));
}

void DemoScript::start() {
    active_ = unattended();
    startedAt_ = Time::unscaledTimeAsDouble();
}

void DemoScript::update() {
    if (!active_) return;
    const double t = Time::unscaledTimeAsDouble() - startedAt_;
    // The margin absorbs float rounding: 0.2f is about 0.200000003 as a double, just above 0.2.
    while (next_ < steps_.size() && steps_[next_].seconds <= t + 1e-6) {
        // The function is copied and next_ advanced first, because at() may reallocate steps_
        // during the call.
        auto run = steps_[next_++].run;  // a step may add steps
        if (run) run();
    }
}

}  // namespace sd::samples
