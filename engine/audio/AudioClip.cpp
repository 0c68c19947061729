/*
 * Holds clips as interleaved 16-bit samples, made from float data or a WAV file, and writes them
 * back out as WAV. Both ways in end in the same constructor, which settles the channel count and
 * sample rate, gives the clip its id and adds its size to a process-wide byte count that the
 * destructor lowers again. Loading converts to the default sample rate and at most two channels,
 * while float data keeps the rate it is given.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sd {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
std::atomic<std::size_t> heldBytes{0};

void putU32(std::string& s, std::uint32_t v) {
    // Lowest byte first, as WAV requires, whatever the host's byte order: 0x01020304 is written as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : DefaultSampleRate),
      id_(nextClipId++) {
    // A stereo clip must end on a whole left/right pair, so 5 samples become 4. Trimming first
    // means heldBytes counts only what is kept.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) samples_.pop_back();
    heldBytes += samples_.size() * sizeof(std::int16_t);
}

AudioClip::~AudioClip() {
    heldBytes -= samples_.size() * sizeof(std::int16_t);
}

std::size_t AudioClip::heldSampleBytes() {
    return heldBytes;
}

std::shared_ptr<const AudioClip> AudioClip::fromFloats(std::string name,
                                                       const std::vector<float>& mono,
                                                       int sampleRate) {
    std::vector<std::int16_t> pcm(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // lround's result (halves away from zero) without a library call per sample: the
        // float product is exact in double, and so is adding one half to it.
        const double v = static_cast<double>(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f);
        // The cast truncates toward zero, so the half is added to the magnitude: 0.5 scales to
        // 16383.5 and becomes 16384, and -0.5 becomes -16384.
        pcm[i] = static_cast<std::int16_t>(v >= 0.0 ? static_cast<int>(v + 0.5)
                                                    : -static_cast<int>(-v + 0.5));
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(pcm), 1, sampleRate);
}

float AudioClip::peak() const {
    int p = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits; the min below
    // then brings 32768/32767 down to 1.
    for (std::int16_t s : samples_) p = std::max(p, std::abs(static_cast<int>(s)));
    return std::min(1.0f, static_cast<float>(p) / 32767.0f);
}

Result<std::shared_ptr<const AudioClip>> AudioClip::loadWav(const std::string& path) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len))
        return R::failure(path + ": cannot read the WAV file (" + SDL_GetError() + ")");
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // The result is negative when no conversion exists, 0 when the data already has the target
    // format, and positive when SDL_ConvertAudio must run.
    int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                               static_cast<Uint8>(channels), DefaultSampleRate);
    if (rc < 0) {
        SDL_FreeWAV(buf);
        return R::failure(path + ": unsupported WAV format (" + SDL_GetError() + ")");
    }
    // SDL converts in place and may need more room on the way than the input takes: 1000 bytes
    // with a len_mult of 4 need a 4000-byte buffer.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.len = static_cast<int>(len);
    cvt.buf = work.data();
    if (rc > 0 && SDL_ConvertAudio(&cvt) != 0)
        return R::failure(path + ": cannot convert the WAV data (" + SDL_GetError() + ")");
    // len_cvt is the size after conversion; without one, the loaded length still holds.
    std::size_t bytes = rc > 0 ? static_cast<std::size_t>(cvt.len_cvt) : len;
    std::vector<std::int16_t> pcm(bytes / 2);
    std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return std::make_shared<const AudioClip>(name, std::move(pcm), channels, DefaultSampleRate);
}

Status AudioClip::saveWav(const std::string& path) const {
    std::string out;
    auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. 100 samples give 236.
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, static_cast<std::uint16_t>(channels_));
    putU32(out, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    putU32(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    putU16(out, static_cast<std::uint16_t>(channels_ * 2));
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (std::int16_t s : samples_) putU16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(path, std::ios::binary);
    if (!f) return Status::failure(path + ": cannot create the WAV file");
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) return Status::failure(path + ": cannot write the WAV file");
    return Status::success();
}

}  // namespace sd
