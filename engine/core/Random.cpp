/*
 * Keeps two separate generators of the same kind, one for gameplay and one for cosmetic draws, so
 * drawing from one leaves the other's state alone. Random::seed restarts both from one value;
 * until then each starts from a fixed default on first use. The draws all reduce to next(), whose
 * 64 bits are cut down to floats, bounded integers or points. Some calls take a varying number of
 * draws, so both the order and the number of calls decide what later calls return.
 */
#include "engine/core/Random.h"

namespace sd {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and identical on every platform
// (std:: distributions are not, so none is used).
struct Generator {
    std::uint64_t s[4]{};
    std::uint64_t seedValue = 0;

    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void seed(std::uint64_t v) {
        seedValue = v;
        std::uint64_t x = v;
        // The four words come from four different x values through a one-to-one mix, so they
        // cannot all be zero, a state next() would never leave.
        for (auto& w : s) w = splitmix(x);
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
    Generator() { seed(0x5EC70D21F7ull); }
};

Generator& gen() {
    static Generator g;
    return g;
}

Generator& cosmeticGen() {
    static Generator g = [] {
        Generator c;
        // The same derivation as in Random::seed, so an unseeded process matches one seeded with
        // the gameplay default.
        c.seed(0x5EC70D21F7ull ^ 0xC05E71Cull);
        return c;
    }();
    return g;
}

float unit(Generator& g) {
    // A float holds 24-bit integers exactly, so the highest draw, 16777215 / 16777215, is exactly
    // 1.
    return static_cast<float>(g.next() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace

void Random::seed(std::uint64_t seed) {
    gen().seed(seed);
    cosmeticGen().seed(seed ^ 0xC05E71Cull);
}
std::uint64_t Random::currentSeed() { return gen().seedValue; }
std::uint64_t Random::bits() { return gen().next(); }

int Random::range(int min, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (maxExclusive <= min) return min;
    // Widening to 64 bits first keeps the subtraction from overflowing, as it would in int for
    // INT_MIN to INT_MAX. For range(-2, 3) the span is 5, and r % 5 == 4 gives 2.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps the draw exactly uniform.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = gen().next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(gen().next() >> 40) / static_cast<float>((1u << 24) - 1);
}

// Dividing by 2^24 instead keeps the highest result at 16777215 / 16777216, just below 1.
float Random::value01() { return static_cast<float>(gen().next() >> 40) / static_cast<float>(1u << 24); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Points are drawn in the enclosing cube until one falls inside the sphere, which about
        // 52% do. Braces evaluate left to right, so x, y and z take their draws in a fixed order.
        Vec3 p{value() * 2 - 1, value() * 2 - 1, value() * 2 - 1};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{value() * 2 - 1, value() * 2 - 1};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

float Random::Cosmetic::range(float min, float max) { return min + (max - min) * unit(cosmeticGen()); }

int Random::Cosmetic::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = cosmeticGen().next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

Vec3 Random::Cosmetic::insideUnitSphere() {
    Generator& g = cosmeticGen();
    for (;;) {
        Vec3 p{unit(g) * 2 - 1, unit(g) * 2 - 1, unit(g) * 2 - 1};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace sd
