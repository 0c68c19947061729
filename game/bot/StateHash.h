#pragma once
// A fingerprint of what a run is at this frame: the run's flags, coins and clock, the ship, the
// wave director's counts, and every enemy, bullet, meteorite, drop and signal point that is
// active, in the scene's own order. Two runs with the same seed and the same input log have the
// same hash at every frame; the first second at which they part names the fault (a draw from
// the wrong stream, a static that leaks from one run into the next, an order that depends on
// addresses, or input that differs).
//
// Outside the game scene (the home screen) it covers the scene's name and the wallet.
#include <cstdint>
#include <string>

namespace sd {
class Scene;
}

class StateHash {
public:
    /// The hash of the active scene's state (0 without a scene).
    static std::uint64_t of(const sd::Scene* scene);
    /// 16 lower-case hex digits.
    static std::string hex(std::uint64_t hash);
};
