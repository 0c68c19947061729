#pragma once
// What the headless benches of the real game share: the process state of a fresh start of
// the game with a profile that has done the tutorial, a null-rendered screen set up as the
// application sets up its window, and figures printed as a median with their spread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace sd {
class Renderer;
}

namespace bench {

/// Engine and profile state as a new process leaves it (no scenes, time at zero, the seeded
/// random service, a fixed clock), saves in an emptied `profileDir` from a pilot who has done
/// the tutorial and flies the normal skin, and the game's content registered.
void startFreshGame(const std::filesystem::path& profileDir, std::uint64_t seed);

/// A null renderer of this size with the screen set to it and the art rasterised at the scale
/// the application picks for a window of that height.
std::unique_ptr<sd::Renderer> headlessScreen(int width, int height);

struct Spread {
    double median, lo, hi;
};
Spread spread(std::vector<double> values);

/// "  label  median unit  [lo .. hi]" with `decimals` places, the label padded to `width`.
void printSpread(const char* label, int width, const char* unit, const std::vector<double>& values,
                 int decimals);

}  // namespace bench
