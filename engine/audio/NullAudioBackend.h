#pragma once
// The silent backend: for headless runs, tests and machines without a sound device. Voices
// "play" for their clip's length in unscaled simulated time (Time), or until stopped when
// looping, so game code sees the same isPlaying answers as with a device.
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace sd {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void stopAll() override;

    /// The volume a live voice plays at; -1 for a voice that is not playing.
    float volume(int voice) const;
    /// The clip of a live voice, or nullptr.
    const AudioClip* clip(int voice) const;
    /// Voices started so far.
    int started() const { return nextId_ - 1; }
    /// Voices started so far with this clip (what a listener would have heard of it).
    int startedWith(const AudioClip* clip) const;
    /// Voices playing now.
    int playingCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        double start;
    };
    bool alive(const Voice& v) const;
    std::map<int, Voice> voices_;
    std::map<const AudioClip*, int> perClip_;
    int nextId_ = 1;
};

}  // namespace sd
