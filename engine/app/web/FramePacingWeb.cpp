// The browser's side of FramePacing: one loop pass per animation frame (requestAnimationFrame
// through Emscripten's main loop), so the page stays responsive and drawing follows the
// display's refresh. The simulation keeps its fixed step: the pass spends the wall time since
// the last one in fixed frames, as on a desktop.
#include <emscripten.h>

#include <memory>
#include <utility>

#include "engine/app/detail/FramePacing.h"

namespace sd::detail {

namespace {

std::unique_ptr<std::function<bool()>>& hostedStep() {
    static std::unique_ptr<std::function<bool()>> step;
    return step;
}

void onAnimationFrame(void*) {
    auto& step = hostedStep();
    if (step && !(*step)()) {
        emscripten_cancel_main_loop();
        // Dropped after this callback has returned, not inside the call it is running.
        emscripten_async_call([](void*) { hostedStep().reset(); }, nullptr, 0);
    }
}

}  // namespace

bool FramePacing::pacedByHost() { return true; }

void FramePacing::idle() {}

void FramePacing::runHosted(std::function<bool()> step) {
    hostedStep() = std::make_unique<std::function<bool()>>(std::move(step));
    // fps 0: the browser's animation frames; do not simulate an infinite loop, so the caller
    // returns normally and nothing on its stack is thrown away while still in use.
    emscripten_set_main_loop_arg(onAnimationFrame, nullptr, 0, 0);
}

}  // namespace sd::detail
