/*
 * Keeps one process-wide state with the backend, the volume levels and the voices started through
 * it. Playing a clip sends the combined volume to the backend and remembers the voice's group and
 * own volume, so that a later master or group change can work out the result again. The backend is
 * created by the first call that needs one; stopping, querying and changing volumes leave it
 * unopened.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace sd {

namespace {

struct VoiceInfo {
    AudioGroup group;
    float volume;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    float master = 1.0f;
    float music = 1.0f;
    float effects = 1.0f;
    std::map<int, VoiceInfo> voices;
};

State& st() {
    static State s;
    return s;
}

float clamp01(float v) {
    // std::clamp would pass NaN through, because every comparison with it is false; here it
    // becomes silence.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void refreshVolumes() {
    State& s = st();
    if (!s.backend) return;
    // Ended voices go first, so that the loop below only sets volumes on ids the backend still
    // plays.
    std::erase_if(s.voices, [&](const auto& kv) { return !s.backend->isPlaying(kv.first); });
    for (const auto& [id, v] : s.voices)
        s.backend->setVolume(id, Audio::effectiveVolume(v.group, v.volume));
}

}  // namespace

AudioOptions AudioOptions::fromSettings(const Settings& settings) {
    AudioOptions o;
    o.masterVolume = settings.masterVolume;
    o.musicVolume = settings.musicVolume;
    o.effectsVolume = settings.effectsVolume;
    return o;
}

void Audio::start(const AudioOptions& options) {
    State& s = st();
    s.voices.clear();
    s.backend.reset();  // closes a device opened before
    s.master = clamp01(options.masterVolume);
    s.music = clamp01(options.musicVolume);
    s.effects = clamp01(options.effectsVolume);

    AudioBackendChoice choice = options.backend;
    if (const char* env = std::getenv("SD_AUDIO"); env && std::string(env) == "null")
        choice = AudioBackendChoice::Null;
    if (choice != AudioBackendChoice::Null) {
        std::string error;
        s.backend = SdlAudioBackend::open(&error);
        if (!s.backend) Log::write("音频设备无法打开，改用静音：", error);
    }
    // Reached both when Null was chosen and when the device failed to open, so start() ends with a
    // backend either way.
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
}

// The volume levels stay in the state, so a later backend() call starts again with them.
void Audio::shutdown() {
    State& s = st();
    s.voices.clear();
    s.backend.reset();
}

AudioBackend& Audio::backend() {
    State& s = st();
    // start() overwrites all three levels from its options, so the current ones are handed back to
    // it; otherwise a volume set before the first sound would return to 1.
    if (!s.backend) {
        AudioOptions keep;
        keep.masterVolume = s.master;
        keep.musicVolume = s.music;
        keep.effectsVolume = s.effects;
        start(keep);
    }
    return *s.backend;
}

void Audio::useBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = st();
    s.voices.clear();
    s.backend = std::move(backend);
}

void Audio::setMasterVolume(float volume) {
    st().master = clamp01(volume);
    refreshVolumes();
}

float Audio::masterVolume() {
    return st().master;
}

void Audio::setGroupVolume(AudioGroup group, float volume) {
    (group == AudioGroup::Music ? st().music : st().effects) = clamp01(volume);
    refreshVolumes();
}

float Audio::groupVolume(AudioGroup group) {
    return group == AudioGroup::Music ? st().music : st().effects;
}

float Audio::effectiveVolume(AudioGroup group, float volume) {
    // For example, master 0.5, group 0.8 and source 0.5 give 0.2.
    return st().master * groupVolume(group) * clamp01(volume);
}

int Audio::play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume, bool loop) {
    // Fetched before the voice map is touched, because it may run start(), which clears that map.
    AudioBackend& b = backend();
    State& s = st();
    std::erase_if(s.voices, [&](const auto& kv) { return !b.isPlaying(kv.first); });
    int id = b.play(std::move(clip), effectiveVolume(group, volume), loop);
    // The volume is stored without master and group, which refreshVolumes() multiplies in anew; a
    // failed start (id 0) is not recorded.
    if (id > 0) s.voices[id] = VoiceInfo{group, clamp01(volume)};
    return id;
}

void Audio::playOneShot(std::shared_ptr<const AudioClip> clip, float volume, AudioGroup group) {
    (void)play(std::move(clip), group, volume, false);
}

void Audio::stop(int voice) {
    if (voice <= 0 || !st().backend) return;
    st().backend->stop(voice);
    st().voices.erase(voice);
}

bool Audio::isPlaying(int voice) {
    return voice > 0 && st().backend && st().backend->isPlaying(voice);
}

void Audio::setVoiceVolume(int voice, float volume) {
    State& s = st();
    auto it = s.voices.find(voice);
    if (it == s.voices.end() || !s.backend) return;
    it->second.volume = clamp01(volume);
    s.backend->setVolume(voice, effectiveVolume(it->second.group, it->second.volume));
}

}  // namespace sd
