#pragma once
// Engine-internal access to the SDL objects behind an SDL renderer (the application's event
// loop needs the window). Only forward declarations here: SDL stays in .cpp files.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sd {
class Renderer;
class PostEffect;
}  // namespace sd

namespace sd::detail {

/// The window of an SDL window renderer, else nullptr.
SDL_Window* sdlWindowOf(Renderer& renderer);
/// Draws `source` (the captured picture, w x h pixels) onto the current target through the
/// analog glitch (see PostEffect.h); a plain copy when the parameters are all at rest.
void drawAnalogGlitch(SDL_Renderer* renderer, SDL_Texture* source, int w, int h,
                      const PostEffect& effect);

}  // namespace sd::detail
