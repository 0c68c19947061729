#pragma once
// The audio service: one backend for the process, the volume groups, and voices. Volumes are
// linear 0..1 and combine by multiplication: what plays = master × group × source volume.
// Music (background loops) and effects (buttons, shots, the game-over sound) are the groups.
//
// Start-up: Audio::start(AudioOptions::fromSettings(Settings::current())). With the Auto
// choice it opens the sound device through SDL_mixer and falls back to the silent backend
// when that fails (headless machines, CI); SDL_AUDIODRIVER=dummy opens a device that plays
// silently, SD_AUDIO=null picks the silent backend outright. Main thread only.
#include <memory>

namespace sd {

class AudioBackend;
class AudioClip;
struct Settings;

enum class AudioGroup { Music, Effects };

enum class AudioBackendChoice { Auto, Device, Null };

struct AudioOptions {
    AudioBackendChoice backend = AudioBackendChoice::Auto;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    /// The backend stays Auto; the volumes come from master_volume, music_volume, effects_volume.
    static AudioOptions fromSettings(const Settings& settings);
};

class Audio {
public:
    /// (Re)starts with a backend and volumes; stops whatever was playing.
    static void start(const AudioOptions& options = {});
    /// Stops every voice and closes the device.
    static void shutdown();
    /// The backend in use (starts with the defaults on first use).
    static AudioBackend& backend();
    /// Uses this backend from now on (tests).
    static void useBackend(std::unique_ptr<AudioBackend> backend);

    static void setMasterVolume(float volume);
    static float masterVolume();
    static void setGroupVolume(AudioGroup group, float volume);
    static float groupVolume(AudioGroup group);
    /// master × group × volume.
    static float effectiveVolume(AudioGroup group, float volume);

    /// Starts a voice; its volume follows later changes of master and group. 0 on failure.
    static int play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume,
                    bool loop);
    /// A sound that plays to its end on its own.
    static void playOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                            AudioGroup group = AudioGroup::Effects);
    static void stop(int voice);
    static bool isPlaying(int voice);
    /// Changes a voice's own volume (before master and group).
    static void setVoiceVolume(int voice, float volume);
};

}  // namespace sd
