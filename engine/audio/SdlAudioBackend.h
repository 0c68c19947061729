#pragma once
// Plays voices on the sound device through SDL_mixer (44100 Hz, 16-bit stereo, 32 channels).
// Clips are converted to the device's format once and cached until the clip is gone. When
// every channel is busy a new voice is dropped (play returns 0), as short effects can be.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sd {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the device; nullptr (with `error` set) when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void stopAll() override;

    static constexpr int Channels = 32;

private:
    SdlAudioBackend() = default;
    struct Cached;
    Cached* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int channelOf(int voice) const;
    void forgetUnused();

    int frequency_ = 44100;
    unsigned format_ = 0;
    int deviceChannels_ = 2;
    int nextId_ = 1;
    std::vector<int> channelVoice_;  // voice id on each mixer channel (0 = none)
    std::vector<std::shared_ptr<const AudioClip>> channelClip_;
    std::map<std::uint64_t, std::unique_ptr<Cached>> cache_;
};

}  // namespace sd
