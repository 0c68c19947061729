// The renderer that draws nothing: headless frames, tests and benchmarks of the draw code.
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sd {
namespace {

// Answers questions about its kind and size but ignores frames, draw calls and clipping, so
// drawing code can run without a video driver.
class NullRenderer final : public Renderer {
public:
    NullRenderer(int w, int h) : w_(w), h_(h) {}
    RendererKind kind() const override { return RendererKind::Null; }
    // A size of 0 or less means the Screen value, looked up at each call. Width and height decide
    // separately: (0, 720) follows the screen's width but stays 720 high.
    int width() const override { return w_ > 0 ? w_ : Screen::width(); }
    int height() const override { return h_ > 0 ? h_ : Screen::height(); }
    void beginFrame(Color) override {}
    void endFrame() override {}
    void drawQuad(const QuadDraw&) override {}
    void fillRect(const Rect&, Color, BlendMode) override {}
    void drawLine(Vec2, Vec2, float, Color) override {}
    void drawTriangles(std::span<const Vertex>, const Texture*, std::span<const int>,
                       BlendMode) override {}
    // There are no pixels to give: the image is left untouched and false tells the caller so.
    bool readPixels(Image&) override { return false; }

protected:
    void applyClip(const IntRect*) override {}

private:
    int w_, h_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(int width, int height) {
    return std::make_unique<NullRenderer>(width, height);
}

}  // namespace sd
