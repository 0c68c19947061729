/*
 * Writes the current frame rate into the ScreenLabel on its own Entity.
 */
#include "samples/FpsReadout.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

namespace sd::samples {

void FpsReadout::update() {
    auto* label = entity().getComponent<ScreenLabel>();
    if (!label) return;
    const Application* app = Application::current();
    // Without a measured rate, the frame time serves instead: 0.02 s gives 50.
    double fps = app && app->measuredFps() > 0 ? app->measuredFps() : 1.0 / Time::frameDuration();
    char buf[64];
    std::snprintf(buf, sizeof buf, "FPS: %.0f", fps);
    label->text = buf;
}

}  // namespace sd::samples
