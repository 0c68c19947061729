// Stand-ins for the input module's two entry points, so the application links before
// engine/input exists. They compile to nothing once engine/input/InputSdl.h is present, and
// are weak besides, so the real definitions always win. Delete this file when engine/input
// has landed.
#if !__has_include("engine/input/InputSdl.h")

union SDL_Event;

namespace sd::detail {

__attribute__((weak)) void handleSdlEvent(const SDL_Event& /*event*/) {}
__attribute__((weak)) void beginInputFrame() {}

}  // namespace sd::detail

#endif
