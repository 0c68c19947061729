#pragma once
// A sound: 16-bit PCM samples, mono or stereo (interleaved), at a sample rate (44100 Hz for
// everything made in code). Immutable once made and shared by every source that plays it.
// Clips are synthesised in code (Synth) or loaded from WAV files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace sd {

class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    /// `samples` are interleaved when channels is 2.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels = 1,
              int sampleRate = DefaultSampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A mono clip from floats in -1..1 (values beyond are clipped).
    static std::shared_ptr<const AudioClip> fromFloats(std::string name,
                                                       const std::vector<float>& mono,
                                                       int sampleRate = DefaultSampleRate);
    /// Reads a WAV file (PCM 8/16/32-bit or float; mono or stereo) and converts it to 16-bit
    /// at 44100 Hz, keeping its channels. Errors name the file.
    static Result<std::shared_ptr<const AudioClip>> loadWav(const std::string& path);
    /// Writes a 16-bit PCM WAV file.
    Status saveWav(const std::string& path) const;

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Samples per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double durationSeconds() const {
        return static_cast<double>(frameCount()) / static_cast<double>(sampleRate_);
    }
    /// The largest absolute sample, 0..1.
    float peak() const;
    /// Process-unique, never reused (backends cache converted data by it).
    std::uint64_t id() const { return id_; }
    /// Bytes of samples every clip of the process holds now (memory figures).
    static std::size_t heldSampleBytes();

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
    std::uint64_t id_;
};

}  // namespace sd
