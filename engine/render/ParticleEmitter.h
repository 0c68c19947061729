#pragma once
// A simple particle system: particles are emitted at a rate and in bursts over a cycle of
// `duration` seconds (repeating when looping), live `startLifetime` seconds, fly at
// `startSpeed` from a circle around the Entity in a spread of directions, and change colour
// and size over their life. Simulated in the scene frame (RenderSystem's lateUpdate, scaled
// time) so it is the same on every run; drawn as sprites (a soft dot by default).
//
// Randomness comes from the emitter's own generator, seeded from the process seed and the
// emitter's rank in its scene: effects never consume the shared gameplay random stream, and a
// scene plays its effects the same way each time it loads.
//
// Change settings() at any time; a change of duration or lifetime applies to the particles
// and cycles that start afterwards.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace sd {

/// A value drawn uniformly between min and max for each particle (a plain number fixes it).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}  // NOLINT: implicit on purpose
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

enum class SimulationSpace {
    Local,  // particles move with the Entity
    World,  // particles stay where they were emitted
};

struct ParticleSettings {
    float duration = 5.0f;  // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;              // plays when the component turns on
    ParticleRange startLifetime{5.0f};    // seconds
    ParticleRange startSpeed{5.0f};       // world units per second
    ParticleRange startSize{1.0f};        // world units across
    ParticleRange startRotation{0.0f};    // degrees
    ParticleRange angularVelocity{0.0f};  // degrees per second
    Color startColor = Color::white();
    Color startColorAlt = Color::white();  // with randomColor, a random blend of the two
    bool randomColor = false;
    /// Multiplies the start colour from birth to death (alpha 0 at the end fades out).
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();
    float sizeOverLifetimeEnd = 1.0f;  // size multiplier at death (1: constant)
    float rateOverTime = 10.0f;        // particles per second
    float rateOverDistance = 0.0f;     // particles per world unit the Entity moves
    std::vector<ParticleBurst> bursts;
    float gravity = 0.0f;  // world units per second squared, downwards
    float drag = 0.0f;     // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float shapeRadius = 0.0f;         // emit from inside a circle, world units
    Vec2 shapeDirection{0.0f, 1.0f};  // local direction of emission
    float shapeAngle = 25.0f;         // full spread in degrees; 360 = all around
    int maxParticles = 1000;
    Sprite sprite;  // empty: a soft round dot
    BlendMode blend = BlendMode::Additive;
};

class ParticleEmitter : public Component, public WorldDrawable {
public:
    struct Particle {
        Vec2 position;  // world, or local to the Entity (SimulationSpace::Local)
        Vec2 velocity;  // units per second in the same space
        float age = 0;  // seconds
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float angularVelocity = 0;
        Color color;
    };

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    /// Starts (or restarts) a cycle; particles alive keep living.
    void play();
    /// Stops emitting; alive particles finish their life unless `clear`.
    void stop(bool clear = false);
    /// Removes every particle.
    void clear();
    /// True while emitting or while particles are alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    bool isPlaying() const { return playing_; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Emits `count` particles now (even when stopped).
    void emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Restarts this emitter's random sequence.
    void setRandomSeed(std::uint64_t seed);

    /// Advances by dt seconds (called by the render system once per frame).
    void simulate(float dt);

    int sortingOrder() const override { return order_; }
    void setSortingOrder(int order) { order_ = order; }
    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(Renderer& renderer, const Camera& camera) const override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    float rand01();
    float pick(const ParticleRange& r);
    void spawn(Vec2 worldOrigin);
    Vec2 emitterPosition() const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    float distanceCarry_ = 0;
    Vec2 lastPosition_{};
    bool hasLastPosition_ = false;
    std::size_t nextBurst_ = 0;
    std::uint64_t rng_ = 0;
    bool seeded_ = false;
    int order_ = 0;
};

}  // namespace sd
