/*
 * Spawns, ages and draws simple particles for one entity. While enabled, the emitter is registered
 * with RenderSystem both as a drawable and as an emitter; simulate moves the living particles
 * first, then adds bursts and continuous emission if playing, and drawWorld turns the list into
 * one batch of quads. Random values come from the emitter's own state, so a fixed seed with the
 * same settings and steps repeats the same effect.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {
namespace {

// The splitmix64 generator: the state moves on by a constant and a mixed copy is returned, so any
// seed works, 0 included.
std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A soft round dot: the default particle look.
const Sprite& defaultDot() {
    static const Sprite dot = [] {
        const int n = 32;
        // White even where transparent, so filtering at the rim does not darken the dot.
        Image img(n, n, Color(1, 1, 1, 0));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Falls from 1 at the centre to 0 at radius 1, with the corners clamped to 0; the
                // smoothstep below softens it, so distance 0.25 gives 0.75 and then about 0.84.
                float a = math::clamp01(1.0f - d);
                img.setPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        return Sprite::fromImage(std::move(img), n, {0.5f, 0.5f}, "particle-dot");
    }();
    return dot;
}

}  // namespace

float ParticleEmitter::rand01() {
    // Keeps the top 24 bits and divides by 2^24. A float holds these exactly, so the result
    // reaches 0 but never 1.
    return static_cast<float>(splitmix(rng_) >> 40) / 16777216.0f;
}

float ParticleEmitter::pick(const ParticleRange& r) {
    // A constant range draws no random number, so widening one shifts every later value of the
    // same seed.
    return r.min == r.max ? r.min : r.min + (r.max - r.min) * rand01();
}

void ParticleEmitter::setRandomSeed(std::uint64_t seed) {
    rng_ = seed;
    seeded_ = true;
}

void ParticleEmitter::awake() {
    // A seed set before awake is kept; otherwise RenderSystem hands one out.
    if (!seeded_) setRandomSeed(scene().system<RenderSystem>().nextEmitterSeed());
}

void ParticleEmitter::onEnable() {
    scene().system<RenderSystem>().addWorld(*this);
    scene().system<RenderSystem>().addEmitter(*this);
    if (settings_.playOnAwake) play();
}

void ParticleEmitter::onDisable() {
    scene().system<RenderSystem>().removeWorld(*this);
    scene().system<RenderSystem>().removeEmitter(*this);
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::play() {
    playing_ = true;
    // Restarts the clock, bursts and carried fractions but keeps living particles. Forgetting the
    // last position stops a trail from being drawn from where the emitter was before.
    cycleTime_ = 0;
    nextBurst_ = 0;
    rateCarry_ = 0;
    distanceCarry_ = 0;
    hasLastPosition_ = false;
}

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleEmitter::clear() {
    particles_.clear();
}

Vec2 ParticleEmitter::emitterPosition() const {
    Vec3 p = entity().position();
    return {p.x, p.y};
}

void ParticleEmitter::emit(int count) {
    Vec2 origin = emitterPosition();
    for (int i = 0; i < count; ++i) spawn(origin);
}

void ParticleEmitter::spawn(Vec2 worldOrigin) {
    // At the limit the particle is dropped before any random number is used.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    const ParticleSettings& s = settings_;
    const bool local = s.simulationSpace == SimulationSpace::Local;
    Particle p;
    // shapeAngle is the full width of the cone: 30 spreads from -15 to just under 15 around the
    // direction.
    float spread = (rand01() - 0.5f) * s.shapeAngle;
    Vec2 dir = math::rotate(s.shapeDirection.normalized(), spread);
    // Local particles are turned with the entity when drawn, so only world ones take its rotation
    // here.
    if (!local) dir = math::rotate(dir, entity().eulerAngles().z);
    Vec2 offset{};
    if (s.shapeRadius > 0) {
        // The square root spreads points evenly over the disc: a quarter of them fall within half
        // the radius, which is a quarter of the area.
        float a = rand01() * 360.0f, r = std::sqrt(rand01()) * s.shapeRadius;
        offset = math::direction(a) * r;
    }
    p.position = local ? offset : worldOrigin + offset;
    p.velocity = dir * pick(s.startSpeed);
    // Kept above 0 because drawWorld divides age by lifetime.
    p.lifetime = std::max(1e-3f, pick(s.startLifetime));
    p.size = pick(s.startSize);
    p.rotation = pick(s.startRotation);
    p.angularVelocity = pick(s.angularVelocity);
    p.color = s.randomColor ? Color::lerp(s.startColor, s.startColorAlt, rand01()) : s.startColor;
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = settings_;
    // Age and move what is alive.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    // Survivors are moved down over the dead in place; out never passes i, and their order is
    // kept.
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= s.gravity * dt;
        // keep is floored at 0, so strong drag or a long step stops a particle instead of
        // reversing it: drag 2 over 0.1 s leaves 0.8 of the speed.
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);
    // After a stop the particles still alive have moved on above; only new emission ends.
    if (!playing_) return;

    const Vec2 now = emitterPosition();
    const Vec2 before = hasLastPosition_ ? lastPosition_ : now;
    lastPosition_ = now;
    hasLastPosition_ = true;

    // Bursts due in this step (the list is taken in time order).
    std::vector<ParticleBurst> bursts = s.bursts;
    // Sorts a copy, so the settings keep their order. nextBurst_ indexes this sorted list, and the
    // stable sort keeps bursts of equal time in place from step to step.
    std::stable_sort(
        bursts.begin(), bursts.end(),
        [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    const float end = cycleTime_ + dt;
    // Each burst fires once per cycle. One at time 0 fires in the first step; one at or past the
    // duration does not fire.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end &&
           bursts[nextBurst_].time < s.duration) {
        emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }

    // Continuous emission, spread along the way the emitter moved during the step so a fast
    // trail stays smooth.
    rateCarry_ += s.rateOverTime * dt;
    if (s.rateOverDistance > 0) distanceCarry_ += s.rateOverDistance * Vec2::distance(before, now);
    // Whole particles are spawned and the fractions carried over: 10 per second at 0.25 s steps
    // gives 2.5, so 2 now and 3 in the next step.
    int n = static_cast<int>(rateCarry_) + static_cast<int>(distanceCarry_);
    rateCarry_ -= static_cast<int>(rateCarry_);
    distanceCarry_ -= static_cast<int>(distanceCarry_);
    for (int k = 0; k < n; ++k) {
        // Spreads births over the step, the last at its end: with n = 4 and dt = 0.1 the first has
        // f = 0.25 and is already 0.075 s old.
        const float f = (k + 1.0f) / n;
        const std::size_t count = particles_.size();
        spawn(Vec2::lerp(before, now, f));
        // If the limit blocked the spawn, back() would be an older particle and must not be moved.
        if (particles_.size() > count) {
            Particle& p = particles_.back();
            const float age = (1.0f - f) * dt;
            p.age = age;
            p.position += p.velocity * age;
        }
    }

    cycleTime_ = end;
    if (cycleTime_ >= s.duration) {
        if (s.looping && s.duration > 0) {
            // Keeps the overshoot so cycles do not drift: a clock of 1.03 with duration 1 goes on
            // from 0.03.
            cycleTime_ = std::fmod(cycleTime_, s.duration);
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::drawWorld(Renderer& renderer, const Camera& camera) const {
    if (particles_.empty()) return;
    const Sprite& sprite = settings_.sprite ? settings_.sprite : defaultDot();
    const Texture* tex = sprite.texture.get();
    const IntRect src = sprite.pixelRect();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw,
                v1 = (src.y + src.h) / th;
    // size sets the width and the source rectangle's shape gives the height: 32 x 16 pixels is
    // drawn half as high as wide.
    const float aspect = src.w > 0 ? static_cast<float>(src.h) / src.w : 1.0f;
    const float ppu = camera.pixelsPerUnit();
    const bool local = settings_.simulationSpace == SimulationSpace::Local;
    const float entityTurn = local ? entity().eulerAngles().z : 0.0f;

    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const Color over =
            Color::lerp(settings_.colorOverLifetimeStart, settings_.colorOverLifetimeEnd, t);
        const Color c{p.color.r * over.r, p.color.g * over.g, p.color.b * over.b,
                      p.color.a * over.a};
        if (c.a <= 0.0f) continue;
        // Runs from the start size to sizeOverLifetimeEnd times it: an end of 0 gives half size at
        // mid-life.
        const float size = p.size * (1.0f + (settings_.sizeOverLifetimeEnd - 1.0f) * t);
        Vec3 world = local ? entity().transformPoint({p.position.x, p.position.y, 0})
                           : Vec3{p.position.x, p.position.y, 0};
        Vec3 sp = camera.worldToScreen(world);
        const float hw = size * ppu * 0.5f, hh = hw * aspect;
        const float a = -(p.rotation + entityTurn) * math::kDegToRad;
        const float ca = std::cos(a), sa = std::sin(a);
        auto pt = [&](float x, float y) {
            return Vec2{sp.x + x * ca - y * sa, sp.y + x * sa + y * ca};
        };
        // Taken from verts, not the particle's index, because invisible particles are skipped
        // above.
        const int base = static_cast<int>(verts.size());
        verts.push_back({pt(-hw, -hh), c, {u0, v0}});
        verts.push_back({pt(hw, -hh), c, {u1, v0}});
        verts.push_back({pt(hw, hh), c, {u1, v1}});
        verts.push_back({pt(-hw, hh), c, {u0, v1}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    renderer.drawTriangles(verts, tex, idx, settings_.blend);
}

}  // namespace sd
