/*
 * Maps voice ids to mixer channels. play() first reclaims finished channels, then gets the clip's
 * chunk from the cache or builds it, and starts it on the first free channel. That channel then
 * holds the id and a shared_ptr to the clip, which keeps the samples alive while the mixer reads
 * them. The other calls find the channel through channelOf(), and an id no longer held by a
 * channel is ignored.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace sd {

// The weak_ptr lets a clip die while its entry is still cached. `data` stays empty when the chunk
// points straight at the clip's samples.
struct SdlAudioBackend::Cached {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    ~Cached() {
        if (chunk) Mix_FreeChunk(chunk);  // the chunk does not own `data`
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Every sound of the game is mono and none is panned: a mono mix needs no converted copy
    // of a clip (the device, or the sound server, spreads it over the speakers).
    if (Mix_OpenAudio(AudioClip::DefaultSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_AllocateChannels(Channels);
    Uint16 format = AUDIO_S16SYS;
    // Later conversions aim at the values the mixer reports here, not at those requested above.
    Mix_QuerySpec(&b->frequency_, &format, &b->deviceChannels_);
    b->format_ = format;
    b->channelVoice_.assign(Channels, 0);
    b->channelClip_.resize(Channels);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback halts before the chunks are freed, and the chunks are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::Cached* SdlAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = cache_.find(clip->id()); it != cache_.end()) return it->second.get();
    SDL_AudioCVT cvt;
    // SDL returns a negative value when it cannot convert, 0 when the formats already match, and 1
    // when a conversion is needed.
    int rc = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                               clip->sampleRate(), static_cast<SDL_AudioFormat>(format_),
                               static_cast<Uint8>(deviceChannels_), frequency_);
    if (rc < 0) return nullptr;
    auto c = std::make_unique<Cached>();
    c->clip = clip;
    const std::size_t bytes = clip->samples().size() * 2;
    if (rc > 0) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
        // samples are 2000 bytes, and a len_mult of 2 makes that 4000. len_cvt then gives the size
        // really used.
        c->data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c->data.data(), clip->samples().data(), bytes);
        cvt.buf = c->data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c->data.resize(static_cast<std::size_t>(cvt.len_cvt));
        c->chunk = Mix_QuickLoad_RAW(c->data.data(), static_cast<Uint32>(c->data.size()));
    } else {
        // Already in the device's format: the chunk plays the clip's own samples (the mixer
        // only reads them; a clip outlives its chunk's use, see forgetUnused).
        auto* samples = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples().data()));
        c->chunk = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(bytes));
    }
    if (!c->chunk) return nullptr;
    Cached* raw = c.get();
    cache_[clip->id()] = std::move(c);
    return raw;
}

// Channels come first: one may hold the last reference to its clip, and dropping it lets the cache
// entry go in the same pass.
void SdlAudioBackend::forgetUnused() {
    for (int ch = 0; ch < Channels; ++ch) {
        if (channelVoice_[ch] && !Mix_Playing(ch)) {
            channelVoice_[ch] = 0;
            channelClip_[ch].reset();
        }
    }
    std::erase_if(cache_, [](const auto& kv) { return kv.second->clip.expired(); });
}

int SdlAudioBackend::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip || clip->frameCount() == 0) return 0;
    forgetUnused();
    Cached* c = chunkFor(clip);
    if (!c) return 0;
    int channel = -1;
    for (int ch = 0; ch < Channels && channel < 0; ++ch)
        if (!channelVoice_[ch] && !Mix_Playing(ch)) channel = ch;
    if (channel < 0) return 0;
    // The volume is set before the channel starts, so no sample plays at an old level.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A loop count of -1 repeats without end and 0 plays once. On failure the channel has no id
    // yet, so it stays free.
    if (Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0) < 0) return 0;
    int id = nextId_++;
    channelVoice_[channel] = id;
    channelClip_[channel] = std::move(clip);
    return id;
}

int SdlAudioBackend::channelOf(int voice) const {
    // Free channels store 0, so without this test voice 0 would match the first free one.
    if (voice <= 0) return -1;
    for (int ch = 0; ch < Channels; ++ch)
        if (channelVoice_[ch] == voice) return ch;
    return -1;
}

void SdlAudioBackend::stop(int voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    // Halt before the reset below, which may free the samples the mixer is reading.
    Mix_HaltChannel(ch);
    channelVoice_[ch] = 0;
    channelClip_[ch].reset();
}

// The level is clamped and scaled to the mixer's range, whose maximum is 128: 0.5 becomes 64.
void SdlAudioBackend::setVolume(int voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0)
        Mix_Volume(ch,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::isPlaying(int voice) const {
    int ch = channelOf(voice);
    // A voice that has run out keeps its channel entry until the next play(), so the mixer has to
    // be asked too.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::stopAll() {
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
    for (auto& c : channelClip_) c.reset();
}

}  // namespace sd
