#pragma once
// A sound source on an Entity: a clip, looping or not, a volume (0..1, before the group and
// master volumes) and its group. It plays while its Entity is active: with playOnEnable it
// starts each time the Entity becomes active, and deactivating (or destroying) the Entity
// stops it, one-shots included.
//
//   auto& music = e.addComponent<AudioSource>(AudioSourceDef{
//       .clip = clips.background, .loop = true, .group = AudioGroup::Music});
//   e.setActive(false);   // silent
//   e.setActive(true);    // plays again from the start
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace sd {

class AudioClip;

struct AudioSourceDef {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnEnable = true;
    AudioGroup group = AudioGroup::Effects;
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioSourceDef def) : def_(std::move(def)) {}
    ~AudioSource() override;

    /// Plays the clip from its start (restarting it if it was playing). Ignored while the
    /// Entity is inactive or the source disabled.
    void play();
    void stop();
    bool isPlaying() const;
    /// Plays another clip once on top, at volume × this source's volume; it too stops with
    /// the Entity.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    const std::shared_ptr<const AudioClip>& clip() const { return def_.clip; }
    /// Changing the clip stops the current one.
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return def_.loop; }
    /// Takes effect at the next play().
    void setLoop(bool loop) { def_.loop = loop; }
    float volume() const { return def_.volume; }
    /// Also changes the playing voice.
    void setVolume(float volume);
    AudioGroup group() const { return def_.group; }
    void setGroup(AudioGroup group) { def_.group = group; }
    bool playOnEnable() const { return def_.playOnEnable; }
    void setPlayOnEnable(bool on) { def_.playOnEnable = on; }

    void onEnable() override;
    void onDisable() override;

private:
    void stopOneShots();
    AudioSourceDef def_;
    int voice_ = 0;
    std::vector<int> oneShots_;
};

}  // namespace sd
