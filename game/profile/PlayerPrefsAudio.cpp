// PlayerPrefs::applyAudio lives apart from the record so that the save code (and the tools and
// fuzz targets built from it) never link the audio service.
#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"
#include "game/profile/PlayerPrefs.h"

void PlayerPrefs::applyAudio() const {
    const sd::Settings& s = sd::Settings::current();
    const PlayerPrefs p = normalised();
    sd::Audio::setGroupVolume(sd::AudioGroup::Music, static_cast<float>(s.musicVolume * p.musicVolume));
    sd::Audio::setGroupVolume(sd::AudioGroup::Effects, static_cast<float>(s.effectsVolume * p.effectsVolume));
}
