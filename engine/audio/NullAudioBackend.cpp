/*
 * Produces no sound: it keeps a table of voices with their start times and works out from the
 * clock, when asked, which still play. Finished voices stay in the table until the next play()
 * removes them, so the queries test alive() as well as looking up the id.
 */
#include "engine/audio/NullAudioBackend.h"

#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Time.h"

namespace sd {

// A 0.5 s clip started at 10.0 is alive until the clock reaches 10.5; a looping one ends only by
// being removed.
bool NullAudioBackend::alive(const Voice& v) const {
    return v.loop || Time::unscaledTimeAsDouble() - v.start < v.clip->durationSeconds();
}

int NullAudioBackend::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip || clip->frameCount() == 0) return 0;
    std::erase_if(voices_, [this](const auto& kv) { return !alive(kv.second); });
    int id = nextId_++;
    // Counted before the move below, which leaves clip null.
    ++perClip_[clip.get()];
    voices_[id] = Voice{std::move(clip), volume, loop, Time::unscaledTimeAsDouble()};
    return id;
}

int NullAudioBackend::startedWith(const AudioClip* clip) const {
    const auto it = perClip_.find(clip);
    return it == perClip_.end() ? 0 : it->second;
}

void NullAudioBackend::stop(int voice) {
    voices_.erase(voice);
}

void NullAudioBackend::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && alive(it->second);
}

void NullAudioBackend::stopAll() {
    voices_.clear();
}

float NullAudioBackend::volume(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && alive(it->second) ? it->second.volume : -1.0f;
}

const AudioClip* NullAudioBackend::clip(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && alive(it->second) ? it->second.clip.get() : nullptr;
}

int NullAudioBackend::playingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += alive(v) ? 1 : 0;
    return n;
}

}  // namespace sd
