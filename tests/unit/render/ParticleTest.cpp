// Particle emission over cycles: bursts, rate, lifetime, stop/clear, looping, simulation
// space, and the same particles for the same seed.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Runs emitters through simulated time and checks how many particles are alive, where they are and
// whether the emitter still plays. Each test builds a scene, fills in the emitter's settings while
// the scene is being made, then steps frames or seconds and reads the result. Counts that depend
// on the rate allow one particle either way, because the frame steps decide on which side of a
// check a particle is born or dies.
class ParticleTest : public test::EngineFixture {
protected:
    ParticleEmitter& make(const std::function<void(ParticleSettings&)>& set) {
        ParticleEmitter* out = nullptr;
        // The settings are changed inside the scene callback, before the test steps any frame, so
        // the first emission already uses them.
        makeScene([&](Scene& s) {
            out = &s.createEntity("fx").addComponent<ParticleEmitter>();
            set(out->settings());
        });
        return *out;
    }
};

TEST_F(ParticleTest, BurstsRateAndLifetime) {
    ParticleEmitter& ps = make([](ParticleSettings& st) {
        st.duration = 2.0f;
        st.rateOverTime = 10.0f;
        st.bursts = {{0.0f, 5}, {0.5f, 3}};
        st.startLifetime = 1.0f;
    });
    EXPECT_TRUE(ps.isPlaying());  // plays on awake
    frames(1);
    EXPECT_EQ(ps.particleCount(), 5);  // the burst at 0; rate has not made one yet
    seconds(0.5f);
    // About half a second: 5 rate particles and the second burst.
    EXPECT_NEAR(ps.particleCount(), 5 + 3 + 5, 1);
    // At about 1.1 s only particles born in the last second are left: 10 from the rate and the 3
    // born at 0.5 s.
    seconds(0.6f);
    // The first burst (age 1.1 s) has died; nine-ish rate particles and the second burst live.
    EXPECT_NEAR(ps.particleCount(), 3 + 10, 1);
}

TEST_F(ParticleTest, NonLoopingEndsAndStopKeepsOrClears) {
    ParticleEmitter& ps = make([](ParticleSettings& st) {
        st.duration = 0.5f;
        st.looping = false;
        st.rateOverTime = 20.0f;
        st.startLifetime = 2.0f;
    });
    seconds(0.6f);
    EXPECT_FALSE(ps.isPlaying());
    const int alive = ps.particleCount();
    // 0.5 s at 20 a second gives 10, and none has reached its lifetime of 2 s yet.
    EXPECT_NEAR(alive, 10, 1);
    seconds(0.5f);
    EXPECT_EQ(ps.particleCount(), alive);  // no new ones, old ones live on
    EXPECT_TRUE(ps.isAlive());
    // The total is now about 3.1 s, past the 2.5 s at which the last particle, born by 0.5 s,
    // dies.
    seconds(2.0f);
    EXPECT_FALSE(ps.isAlive());

    ps.play();
    seconds(0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    // Emitting by hand works on a stopped emitter and gives the exact count.
    ps.emit(7);
    EXPECT_EQ(ps.particleCount(), 7);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, LoopingRepeatsBursts) {
    ParticleEmitter& ps = make([](ParticleSettings& st) {
        st.duration = 1.0f;
        st.rateOverTime = 0;
        st.bursts = {{0.0f, 4}};
        // Longer than the run, so no burst dies and the count is the sum of all cycles: 3 * 4 =
        // 12.
        st.startLifetime = 10.0f;
    });
    seconds(2.5f);
    EXPECT_EQ(ps.particleCount(), 12);  // cycles starting at 0, 1 and 2 s
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, WorldParticlesStayLocalOnesFollow) {
    ParticleEmitter* world = nullptr;
    ParticleEmitter* local = nullptr;
    makeScene([&](Scene& s) {
        Entity& a = s.createEntity("a");
        world = &a.addComponent<ParticleEmitter>();
        Entity& b = s.createEntity("b");
        local = &b.addComponent<ParticleEmitter>();
        for (ParticleEmitter* e : {world, local}) {
            auto& st = e->settings();
            st.rateOverTime = 0;
            // Without speed a particle moves only if its emitter carries it, so the positions
            // below show the simulation space alone.
            st.startSpeed = 0;
            st.startLifetime = 10;
        }
        world->settings().simulationSpace = SimulationSpace::World;
        local->settings().simulationSpace = SimulationSpace::Local;
    });
    world->emit(1);
    local->emit(1);
    world->entity().setPosition({5, 0, 0});
    local->entity().setPosition({5, 0, 0});
    // A frame has to run after the move, or the positions would be read before the simulation
    // could react to it.
    frames(1);
    EXPECT_EQ(world->particles()[0].position, Vec2(0, 0));  // left where it was born
    EXPECT_EQ(local->particles()[0].position, Vec2(0, 0));  // relative: now drawn at (5, 0)
    EXPECT_EQ(local->entity().transformPoint({0, 0, 0}), Vec3(5, 0, 0));
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheSharedStreamUntouched) {
    auto run = [&]() {
        test::resetEngine();
        Random::seed(99);
        ParticleEmitter& ps = make([](ParticleSettings& st) {
            // Speed and size are ranges and the angle is a full circle, so a different random
            // sequence would show up in the compared positions and sizes.
            st.startSpeed = {1, 5};
            st.shapeAngle = 360;
            st.startSize = {0.1f, 0.5f};
        });
        seconds(1.0f);
        // Copied out, because the next run resets the engine before the two results are compared.
        std::vector<ParticleEmitter::Particle> out = ps.particles();
        return std::make_pair(out, Random::bits());
    };
    auto [a, bitsA] = run();
    auto [b, bitsB] = run();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // Seeding again and drawing once gives the first value of the stream; bitsA equals it only if
    // the second of simulation took none.
    Random::seed(99);
    EXPECT_EQ(bitsA, Random::bits());  // the effect drew nothing from gameplay's generator
    EXPECT_EQ(bitsA, bitsB);
}

TEST_F(ParticleTest, DeactivationClearsAndReactivationReplays) {
    ParticleEmitter& ps = make([](ParticleSettings& st) { st.rateOverTime = 50; });
    seconds(0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.entity().setActive(false);
    // Read without stepping a frame: the particles go at the moment of deactivation.
    EXPECT_EQ(ps.particleCount(), 0);
    frames(3);
    ps.entity().setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    // Playback starts over from 0 instead of going on from the 0.2 s reached before.
    EXPECT_FLOAT_EQ(ps.time(), 0.0f);
}

}  // namespace
