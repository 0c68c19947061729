#pragma once
// The drawing interface every backend implements: an SDL2 renderer (a window, the offscreen
// video driver, or a software renderer on a memory surface for headless screenshots) and a
// null renderer that draws nothing (tests, benchmarks, headless frames nobody looks at).
//
// Coordinates are screen pixels with the origin at the top-left and y pointing down. Angles
// are degrees clockwise on screen (a world rotation of +θ counter-clockwise draws as -θ).
// Colours are straight (not premultiplied) RGBA 0..1; a tint multiplies the texture.
//
// A frame is: beginFrame(clear colour) ... draw calls ... endFrame(). Screenshots read the
// frame after the last draw and before endFrame() (readPixels).
//
// Textures are CPU images (Texture.h) that a backend uploads on first use and again when
// their version changes, so sprites and fonts can be loaded before any renderer exists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace sd {

class Texture;
class Image;
class PostEffect;
struct TextBlock;

/// Integer rectangle in pixels (screen or texture); empty when w or h <= 0.
struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const IntRect&) const = default;
};

/// Float rectangle: x, y of the corner with the smallest coordinates (top-left on screen,
/// bottom-left in the world) and its size, in the units the user states.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    constexpr bool operator==(const Rect&) const = default;
};

enum class BlendMode {
    Alpha,     // ordinary transparency
    Additive,  // adds light: glows, sparks
};

/// One vertex of a coloured (optionally textured) triangle.
struct Vertex {
    Vec2 position;  // screen pixels
    Color color;    // multiplies the texture (or is the colour when untextured)
    Vec2 uv;        // 0..1 across the whole texture
};

/// A textured (or solid) rectangle placed by its pivot, sized and turned on screen.
struct QuadDraw {
    const Texture* texture = nullptr;  // nullptr draws a solid rectangle in `tint`
    IntRect source{};                  // texture pixels; empty = the whole texture
    Vec2 position;                     // screen pixels: where the pivot lands
    Vec2 size;                         // screen pixels, before rotation
    Vec2 pivot{0.5f, 0.5f};            // 0..1 of size, from the top-left; rotation centre
    float angle = 0.0f;                // degrees clockwise, about the pivot
    Color tint = Color::white();
    bool flipX = false;  // mirrors the image about the pivot's vertical line
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// How a laid-out text block (TextLayout.h) is put on screen.
struct TextPlacement {
    Vec2 position;                // screen pixels: where the block's pivot lands
    Vec2 pivot{0, 0};             // 0..1 of the block's size, from the top-left
    float scale = 1.0f;           // screen pixels per text unit (the block's pixelsPerUnit)
    float angle = 0.0f;           // degrees clockwise about the pivot
    Color tint = Color::white();  // multiplies every glyph's colour
};

/// What kind of backend a renderer is.
enum class RendererKind { Null, Window, Surface };

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual RendererKind kind() const = 0;
    /// Size of the frame in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Starts a frame cleared to `clear`.
    virtual void beginFrame(Color clear) = 0;
    /// Ends the frame (a window presents it; vsync may block here).
    virtual void endFrame() = 0;

    // --- drawing (in call order; later draws cover earlier ones)
    virtual void drawQuad(const QuadDraw& quad) = 0;
    virtual void fillRect(const Rect& rect, Color color, BlendMode blend = BlendMode::Alpha) = 0;
    /// Covers the whole target with an opaque colour (the scene's background). The SDL
    /// backend clears instead of blending a full-screen rectangle.
    virtual void fillBackground(Color color) {
        fillRect({0, 0, static_cast<float>(width()), static_cast<float>(height())},
                 color.withAlpha(1.0f));
    }
    /// A straight line of `width` pixels with flat ends.
    virtual void drawLine(Vec2 from, Vec2 to, float width, Color color) = 0;
    /// Triangles: every three vertices (or every three indices, when given) make one.
    virtual void drawTriangles(std::span<const Vertex> vertices, const Texture* texture = nullptr,
                               std::span<const int> indices = {},
                               BlendMode blend = BlendMode::Alpha) = 0;
    /// Draws laid-out text (TextLayout.h); glyphs the caller changed (shake, typing) are drawn
    /// as given.
    void drawText(const TextBlock& text, const TextPlacement& placement);
    /// Quick text: lays out `markup` (rich-text tags allowed) in the default CJK font at
    /// `sizePx` pixels and draws it with its top-left corner (times pivot) at `position`.
    void drawText(std::string_view markup, Vec2 position, float sizePx, Color color,
                  Vec2 pivot = {0, 0});

    // --- clipping: nested rectangles intersect; pop restores the previous one
    void pushClip(const IntRect& rect);
    void popClip();
    /// The current clip (empty rectangle with w = h = 0 means none when depth is 0).
    IntRect currentClip() const;
    int clipDepth() const { return static_cast<int>(clipCount_); }

    // --- full-screen effects: everything drawn between begin and end is run through the
    // effect when end is called. Null and unknown effects just pass the picture through.
    virtual void beginPostEffect() {}
    virtual void endPostEffect(const PostEffect& /*effect*/) {}

    /// Bytes of the pictures this renderer keeps for Textures (in the graphics driver); 0 for
    /// a backend that keeps none (memory figures).
    virtual std::size_t textureBytes() const { return 0; }

    /// Reads the current frame as an RGBA image; false when the backend has no pixels.
    virtual bool readPixels(Image& out) = 0;

protected:
    Renderer() = default;
    /// The backend applies `rect` (or no clip when nullptr).
    virtual void applyClip(const IntRect* rect) = 0;

private:
    static constexpr int kMaxClip = 16;
    IntRect clips_[kMaxClip]{};
    unsigned clipCount_ = 0;
    unsigned clipOverflow_ = 0;
};

/// A renderer that draws nothing; its size is what it was given (or the Screen's).
std::unique_ptr<Renderer> createNullRenderer(int width, int height);

/// Settings of the SDL renderer.
struct SdlRendererConfig {
    enum class Target {
        Window,   // a window (real display, Xvfb, or SDL_VIDEODRIVER=offscreen)
        Surface,  // software rendering into memory; needs no video driver at all
    };
    Target target = Target::Window;
    std::string title = "Sector Drift";
    int width = 1280;  // pixels
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless full screen
    bool resizable = true;
    bool vsync = true;
    bool software = false;  // force SDL's software renderer in a window
};

/// Creates the SDL renderer; throws std::runtime_error with SDL's message when it cannot.
std::unique_ptr<Renderer> createSdlRenderer(const SdlRendererConfig& config);

}  // namespace sd
