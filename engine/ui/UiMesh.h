#pragma once
// The geometry a UI graphic draws: triangles in the graphic's local space (canvas pixels,
// relative to its pivot), grouped by the sprite whose texture they sample. A graphic builds it
// whenever it is drawn; MeshModifier components on the same Entity may then rewrite it (a
// picture-glyph font replaces a text's quads with its own).
//
// A sprite's texture coordinates: uvRect(sprite) gives the 0..1 corners of its rectangle.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace sd {
struct Sprite;
class Texture;
}  // namespace sd

namespace sd::ui {

struct UiVertex {
    Vec3 position;          // local canvas pixels (z is ignored when drawing)
    Vec3 normal{0, 0, -1};  // facing the viewer
    Color color;            // multiplied by the graphic's tint and the groups' alpha
    Vec2 uv;                // 0..1 across the whole texture (v down the rows)
};

class UiMesh {
public:
    struct Batch {
        const Texture* texture = nullptr;  // nullptr: solid colour
        std::vector<UiVertex> vertices;    // every three make one triangle
    };

    bool empty() const;
    void clear() { batches_.clear(); }
    const std::vector<Batch>& batches() const { return batches_; }
    std::vector<Batch>& batches() { return batches_; }
    /// Every vertex of every batch, in order (the "triangle stream").
    std::vector<UiVertex> vertices() const;

    /// Appends triangles (three vertices each) sampling `texture` (or solid when nullptr).
    void addTriangles(const Texture* texture, const std::vector<UiVertex>& triangles);
    /// Appends one quad given by its lower-left and upper-right corners (local y up) and the
    /// texture's uv at its top-left and bottom-right.
    void addQuad(const Texture* texture, Vec2 min, Vec2 max, Color color, Vec2 uvTopLeft = {0, 0},
                 Vec2 uvBottomRight = {1, 1});

    /// The uv of a sprite's rectangle: top-left and bottom-right, 0..1 of its texture.
    static void uvRect(const Sprite& sprite, Vec2& topLeft, Vec2& bottomRight);

private:
    Batch& batchFor(const Texture* texture);
    std::vector<Batch> batches_;
};

/// A component that rewrites the mesh of the Graphic on its Entity each time it is built.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void modifyMesh(UiMesh& mesh) = 0;
};

}  // namespace sd::ui
