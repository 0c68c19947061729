/*
 * Stands in for a real Renderer by appending to public vectors: quads, triangle batches, filled
 * rectangles and clip changes go to separate lists, so order is kept within a list but not between
 * lists. Frame calls and lines leave no trace. Nothing empties the lists, so a test that draws
 * twice with one recorder sees both passes added up.
 */
#pragma once
// A renderer that remembers what it was asked to draw, for checking placement and order.
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace sd::test {

class RecordingRenderer final : public Renderer {
public:
    // Vertices and indices are copied since the spans passed in may not outlive the call; the
    // texture stays a borrowed pointer.
    struct Triangles {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        const Texture* texture;
        BlendMode blend;
    };
    RecordingRenderer(int w = 1280, int h = 720) : w_(w), h_(h) {}

    std::vector<QuadDraw> quads;
    std::vector<Triangles> triangles;
    std::vector<Rect> rects;
    std::vector<IntRect> clipsApplied;
    /// When set, full-screen effects log "effect>" where they begin and "<effect" where they end.
    std::vector<std::string>* effectLog = nullptr;

    RendererKind kind() const override { return RendererKind::Null; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void beginFrame(Color) override {}
    void endFrame() override {}
    void drawQuad(const QuadDraw& q) override { quads.push_back(q); }
    void fillRect(const Rect& r, Color, BlendMode) override { rects.push_back(r); }
    void drawLine(Vec2, Vec2, float, Color) override {}
    void drawTriangles(std::span<const Vertex> v, const Texture* t, std::span<const int> i,
                       BlendMode b) override {
        triangles.push_back({{v.begin(), v.end()}, {i.begin(), i.end()}, t, b});
    }
    bool readPixels(Image&) override { return false; }
    void beginPostEffect() override {
        if (effectLog) effectLog->push_back("effect>");
    }
    void endPostEffect(const PostEffect&) override {
        if (effectLog) effectLog->push_back("<effect");
    }

protected:
    // A null rectangle is recorded as IntRect{}, so a lifted clip still adds an entry that tests
    // can compare.
    void applyClip(const IntRect* r) override { clipsApplied.push_back(r ? *r : IntRect{}); }

private:
    int w_, h_;
};

}  // namespace sd::test
