/*
 * Holds the shared comfort settings and produces clamped copies of them; setPlayerPrefs stores its
 * record as given, without clamping.
 */
#include "game/profile/PlayerPrefs.h"

#include <cmath>


std::unique_ptr<PlayerPrefs>& PlayerPrefs::shared() {
    static std::unique_ptr<PlayerPrefs> s;
    return s;
}

PlayerPrefs& PlayerPrefs::Instance() {
    auto& s = shared();
    if (!s) s = std::make_unique<PlayerPrefs>();
    return *s;
}

void PlayerPrefs::setPlayerPrefs(PlayerPrefs record) { shared() = std::make_unique<PlayerPrefs>(record); }
void PlayerPrefs::resetShared() { shared().reset(); }

namespace {

double unit(double v) {
    // NaN fails both comparisons below and would pass through unchanged. Otherwise -0.5 becomes 0
    // and 1.7 becomes 1.
    if (std::isnan(v)) return 1;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

PlayerPrefs PlayerPrefs::normalised() const {
    PlayerPrefs p = *this;
    p.screenShake = unit(screenShake);
    p.flashEffects = unit(flashEffects);
    p.musicVolume = unit(musicVolume);
    p.effectsVolume = unit(effectsVolume);
    return p;
}
