#pragma once
// The scene's render lists and the draw pass. Renderer components register here while they
// are on; once per presented frame the application calls RenderSystem::drawScene, which
//   1. clears to the main camera's background colour (black without a camera),
//   2. draws every WorldDrawable through the main camera by (sortingOrder, creation order),
//      skipping what lies outside the view,
//   3. runs the camera's full-screen effect over that picture, if it has one,
//   4. draws every ScreenDrawable by (screenOrder, registration order): the UI canvas,
//      screen labels, debug overlays.
// Particle emitters are simulated here too, in the scene frame (lateUpdate, scaled time).
#include <cstdint>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace sd {

class Camera;
class ParticleEmitter;
class Renderer;
class ScreenDrawable;
class WorldDrawable;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    /// Draws `scene` (the active one when nullptr) into the renderer's current frame; does
    /// nothing when there is no scene. Does not call beginFrame/endFrame.
    static void drawScene(Scene* scene, Renderer& renderer);
    /// The same for this system's scene.
    void draw(Renderer& renderer);

    // --- registration (by the components themselves, see Drawable.h)
    void addWorld(const WorldDrawable& d);
    void removeWorld(const WorldDrawable& d);
    void addScreen(ScreenDrawable& d);
    void removeScreen(ScreenDrawable& d);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addEmitter(ParticleEmitter& e);
    void removeEmitter(ParticleEmitter& e);

    /// A seed for the next particle emitter woken in this scene: the process seed mixed with
    /// the emitter's rank, so a scene plays its effects the same way every time it loads.
    std::uint64_t nextEmitterSeed();

    /// The main camera of this scene (see Camera::main), or nullptr.
    Camera* mainCamera() const;
    /// Registered world drawables in draw order (sorted now).
    std::vector<const WorldDrawable*> worldDrawOrder() const;
    int worldCount() const { return static_cast<int>(world_.size()); }
    /// World drawables visited by the last draw.
    int lastDrawnCount() const { return lastDrawn_; }

    void lateUpdate(float dt) override;
    int order() const override { return 1000; }

private:
    std::vector<const WorldDrawable*> world_;
    // world_ in draw order as last sorted; taken afresh when a drawable comes or goes, and
    // sorted again only when a sorting order changed since (most frames: neither).
    mutable std::vector<const WorldDrawable*> sorted_;
    mutable bool sortedStale_ = true;
    std::vector<ScreenDrawable*> screen_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleEmitter*> emitters_;
    int lastDrawn_ = 0;
    std::uint64_t emittersWoken_ = 0;
};

}  // namespace sd
