/*
 * Keeps one scene's lists of drawables, cameras and particle emitters and turns them into a frame.
 * Adding and removing edit the lists, lateUpdate advances the emitters, and draw walks the world
 * list through the main camera and then the overlays. The lists hold plain pointers without
 * ownership, so an object must be removed before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace sd {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Keeps the order of the remaining items, which mainCamera and overlay ties depend on; an item
// that is not listed is ignored.
template <class T>
void removeItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : SceneSystem(scene) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::addWorld(const WorldDrawable& d) {
    addOnce(world_, &d);
    sortedStale_ = true;
}
void RenderSystem::removeWorld(const WorldDrawable& d) {
    removeItem(world_, &d);
    sortedStale_ = true;
}
void RenderSystem::addScreen(ScreenDrawable& d) {
    addOnce(screen_, &d);
}
void RenderSystem::removeScreen(ScreenDrawable& d) {
    removeItem(screen_, &d);
}
void RenderSystem::addCamera(Camera& c) {
    addOnce(cameras_, &c);
}
void RenderSystem::removeCamera(Camera& c) {
    removeItem(cameras_, &c);
}
void RenderSystem::addEmitter(ParticleEmitter& e) {
    addOnce(emitters_, &e);
}
void RenderSystem::removeEmitter(ParticleEmitter& e) {
    removeItem(emitters_, &e);
}

// The counter is raised before use, so the first emitter has rank 1. The shift and multiply rounds
// scatter neighbouring ranks across all 64 bits, and since each round is reversible, two ranks
// under the same process seed cannot get the same result. Unsigned overflow wraps harmlessly.
std::uint64_t RenderSystem::nextEmitterSeed() {
    std::uint64_t z = Random::currentSeed() + 0x9E3779B97F4A7C15ull * ++emittersWoken_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The first registered camera with the tag wins; without a tagged one, the first registered camera
// serves.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->entity().compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

std::vector<const WorldDrawable*> RenderSystem::worldDrawOrder() const {
    auto before = [](const WorldDrawable* a, const WorldDrawable* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->drawSequence() < b->drawSequence();
    };
    // The flag covers only additions and removals. A changed sorting order is not announced here,
    // so the cached list is checked in one linear pass on every other call.
    if (sortedStale_) {
        sorted_ = world_;
        sortedStale_ = false;
        std::stable_sort(sorted_.begin(), sorted_.end(), before);
    } else if (!std::is_sorted(sorted_.begin(), sorted_.end(), before)) {
        // Ties are impossible (sequences are unique), so this is the order a sort of world_
        // gives too.
        std::stable_sort(sorted_.begin(), sorted_.end(), before);
    }
    return sorted_;
}

void RenderSystem::lateUpdate(float dt) {
    // A copy: an emitter's Entity may be switched off by something it triggers.
    std::vector<ParticleEmitter*> list = emitters_;
    // An emitter removed earlier in this loop is skipped without being dereferenced; one added
    // meanwhile waits for the next call.
    for (ParticleEmitter* e : list)
        if (std::find(emitters_.begin(), emitters_.end(), e) != emitters_.end()) e->simulate(dt);
}

void RenderSystem::drawScene(Scene* scene, Renderer& renderer) {
    if (!scene) scene = SceneManager::active();
    if (!scene) return;
    scene->system<RenderSystem>().draw(renderer);
}

void RenderSystem::draw(Renderer& renderer) {
    FrameProfiler::Scope timing(FrameProfiler::Phase::WorldDraw);
    Camera* cam = mainCamera();
    const Color background = cam ? cam->backgroundColor().withAlpha(1.0f) : Color::black();
    PostEffect* effect = cam && cam->postEffect() && cam->postEffect()->enabled()
                             ? cam->postEffect().get()
                             : nullptr;

    // Begins before the background fill so that the background goes through the effect too.
    if (effect) renderer.beginPostEffect();
    renderer.fillBackground(background);
    lastDrawn_ = 0;
    if (cam) {
        for (const WorldDrawable* d : worldDrawOrder()) {
            d->drawWorld(renderer, *cam);
            ++lastDrawn_;
        }
    }
    // Each begin gets exactly one end: before the overlays here, or after them when the effect
    // covers the screen.
    const bool wholeScreen = effect && effect->coversScreen();
    if (effect && !wholeScreen) renderer.endPostEffect(*effect);

    // Sorting a copy leaves screen_ in registration order, which the stable sort uses to settle
    // equal screenOrder values.
    std::vector<ScreenDrawable*> overlays = screen_;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const ScreenDrawable* a, const ScreenDrawable* b) {
                         return a->screenOrder() < b->screenOrder();
                     });
    for (ScreenDrawable* d : overlays) d->drawScreen(renderer);
    if (wholeScreen) renderer.endPostEffect(*effect);
}

}  // namespace sd
