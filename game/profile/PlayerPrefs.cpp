#include "game/profile/PlayerPrefs.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"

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

void PlayerPrefs::applyAudio() const {
    const sd::Settings& s = sd::Settings::current();
    sd::Audio::setGroupVolume(sd::AudioGroup::Music, static_cast<float>(s.musicVolume * unit(musicVolume)));
    sd::Audio::setGroupVolume(sd::AudioGroup::Effects,
                              static_cast<float>(s.effectsVolume * unit(effectsVolume)));
}
