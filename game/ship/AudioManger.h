#pragma once
// Switches the scene's looping sound sources on and off (background music, button sound,
// game-over sound, restriction music) and plays the short effects of a fight (shots by
// family, hits, pickups, dash, level-up). A source plays while its Entity is active.
// Publishes itself on its first frame, which runs before the run controller's.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/ship/ShotSound.h"

namespace sd {
class AudioClip;
class AudioSource;
}  // namespace sd

/// The short effects, synthesised by the content and set by the scene builder.
struct AudioMangerClips {
    std::shared_ptr<const sd::AudioClip> shotLight;    // standard, assault, rifle, front-and-tail
    std::shared_ptr<const sd::AudioClip> shotScatter;  // scatter gun
    std::shared_ptr<const sd::AudioClip> shotWave;     // wave gun
    std::shared_ptr<const sd::AudioClip> shotHeavy;    // big gun
    std::shared_ptr<const sd::AudioClip> shotEnemy;    // enemies and turrets
    std::shared_ptr<const sd::AudioClip> hit;          // a bullet hits an enemy
    std::shared_ptr<const sd::AudioClip> hurt;         // the ship is hit
    std::shared_ptr<const sd::AudioClip> pickup;       // coin or hit-point drop collected
    std::shared_ptr<const sd::AudioClip> dash;
    std::shared_ptr<const sd::AudioClip> levelUp;
};

class AudioManger : public sd::Behaviour {
public:
    static AudioManger* instance;
    static constexpr int kExecutionOrder = -100;
    int executionOrder() const override { return kExecutionOrder; }

    void start() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Background, button and game-over sources on / off together (the sound switch); the
    /// effects follow the switch too.
    void StartAudio();
    void StopAudio();
    void playOverAudio();
    void changeBackAudio_xianzhi();
    void changeBackAudio_normal();

    /// The shot of a bullet kind's family (its row's "sound").
    void playShot(ShotSound sound);
    void playHit();
    void playHurt();
    void playPickup();
    void playDash();
    void playLevelUp();
    /// Any other short effect (an enemy kind's own sounds), through the same switch and volume.
    void playEffect(const std::shared_ptr<const sd::AudioClip>& clip) { effect(clip); }

    // Designer fields (scene).
    sd::AudioSource* backGroupAudio = nullptr;
    sd::AudioSource* buttonAudio = nullptr;
    sd::AudioSource* overAudio = nullptr;
    sd::AudioSource* xianzhiAudio = nullptr;
    AudioMangerClips clips;
    float effectsVolume = 0.6f;  // 0..1, before the effects group's volume

    /// False while the sound switch is off.
    bool isAudio = true;

private:
    void effect(const std::shared_ptr<const sd::AudioClip>& clip);
};
