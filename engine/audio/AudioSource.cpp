/*
 * Turns component calls into voice ids from Audio. voice_ holds the main clip's voice (0 for none)
 * and oneShots_ those layered on top, so disabling or destroying the source can stop both kinds.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"

namespace sd {

AudioSource::~AudioSource() {
    if (voice_) Audio::stop(voice_);
    stopOneShots();
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || !def_.clip) return;
    if (voice_) Audio::stop(voice_);
    voice_ = Audio::play(def_.clip, def_.group, def_.volume, def_.loop);
}

void AudioSource::stop() {
    if (voice_) Audio::stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && Audio::isPlaying(voice_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    // Finished one-shots leave the list here; otherwise a source that fires often and is never
    // disabled would grow it without end.
    std::erase_if(oneShots_, [](int v) { return !Audio::isPlaying(v); });
    if (int v = Audio::play(std::move(clip), def_.group, def_.volume * volumeScale, false))
        oneShots_.push_back(v);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again returns early, so it keeps playing without a break.
    if (clip == def_.clip) return;
    stop();
    def_.clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    def_.volume = volume;
    if (voice_) Audio::setVoiceVolume(voice_, volume);
}

void AudioSource::onEnable() {
    if (def_.playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
    stopOneShots();
}

void AudioSource::stopOneShots() {
    for (int v : oneShots_) Audio::stop(v);
    oneShots_.clear();
}

}  // namespace sd
