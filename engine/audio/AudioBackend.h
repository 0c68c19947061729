#pragma once
// Where voices play: a sound device (SdlAudioBackend) or nowhere (NullAudioBackend, headless).
// A voice is one playing clip, named by an id > 0 that is never reused. Volumes are linear,
// 0..1, already combined by Audio (master × group × source). Main thread only.
#include <memory>

namespace sd {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl" or "null".
    virtual const char* name() const = 0;
    /// Starts a voice; 0 when it cannot (no free channel, bad clip).
    virtual int play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    /// False once the voice has ended or was stopped.
    virtual bool isPlaying(int voice) const = 0;
    virtual void stopAll() = 0;
};

}  // namespace sd
