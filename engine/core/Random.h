#pragma once
// The one seeded random service of the process. Every gameplay draw goes through it,
// so a run replays identically for the same seed and inputs.
#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace sd {

class Random {
public:
    /// Restarts the sequence from a seed.
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();

    /// Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int maxExclusive);
    /// Uniform float in [min, max] (both ends included).
    static float range(float min, float max);
    /// Uniform float in [0, 1] (both ends included).
    static float value();
    /// Uniform float in [0, 1) (1 excluded).
    static float value01();
    /// Uniform point inside the unit sphere (length <= 1).
    static Vec3 insideUnitSphere();
    /// Uniform point inside the unit circle (length <= 1).
    static Vec2 insideUnitCircle();
    /// Raw 64 random bits.
    static std::uint64_t bits();

    /// A second stream for what only shows (camera shake, a shake tween that moves nothing
    /// the simulation meets, a backdrop's pick):
    /// its draws never move the gameplay sequence above, so a cosmetic effect (or its absence
    /// on a headless run) can never change a run. Restarted with the gameplay seed.
    struct Cosmetic {
        /// Uniform float in [min, max].
        static float range(float min, float max);
        /// Uniform integer in [min, max); min when max <= min.
        static int range(int min, int maxExclusive);
        static Vec3 insideUnitSphere();
    };
};

}  // namespace sd
