#pragma once
// The bridge between SDL's event loop and Input. The application loop hands every SDL event
// to handleSdlEvent() as it polls them, and calls beginInputFrame() once per simulated frame
// before the scene runs; queued events become this frame's state there.
union SDL_Event;

namespace sd::detail {

/// Translates one SDL event (keys, mouse, fingers, wheel, text input and editing, game
/// controllers) and queues it. Mouse events that SDL synthesises from touches are dropped
/// (the finger events already carry them).
void handleSdlEvent(const SDL_Event& e);

/// Applies the queued events (Input::applyQueuedEvents) and starts or stops SDL text input
/// when the wanted state changed.
void beginInputFrame();

}  // namespace sd::detail
