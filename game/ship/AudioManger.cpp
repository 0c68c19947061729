/*
 * Turns looping sources on and off through their Entities and fires short effects as one-shots,
 * with isAudio deciding whether either may sound. StartAudio and StopAudio write that flag; the
 * theme changes, the game-over sound and effect() read it at the moment they are called. The shot,
 * hit, pickup and similar methods only pick a clip and leave the checks to effect().
 */
#include "game/ship/AudioManger.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"

AudioManger* AudioManger::instance = nullptr;

namespace {
// A source the scene left unset is skipped, so callers need no null check.
void setOn(sd::AudioSource* source, bool on) {
    if (source) source->entity().setActive(on);
}
}  // namespace

void AudioManger::StartAudio() {
    isAudio = true;
    setOn(backGroupAudio, true);
    setOn(buttonAudio, true);
    setOn(overAudio, true);
}

void AudioManger::StopAudio() {
    isAudio = false;
    setOn(backGroupAudio, false);
    setOn(buttonAudio, false);
    setOn(overAudio, false);
}

void AudioManger::playOverAudio() {
    if (!overAudio || !isAudio) return;
    // The Entity must be active before play(), since an inactive one gives no sound.
    setOn(overAudio, true);
    overAudio->play();
}

// With the sound switched off the music stays off whichever theme is chosen.
void AudioManger::changeBackAudio_xianzhi() {
    setOn(xianzhiAudio, isAudio);
    setOn(backGroupAudio, false);
}

void AudioManger::changeBackAudio_normal() {
    setOn(xianzhiAudio, false);
    setOn(backGroupAudio, isAudio);
}

// There is no default case: a value outside the listed families plays nothing.
void AudioManger::playShot(ShotSound sound) {
    switch (sound) {
        case ShotSound::light:
            effect(clips.shotLight);
            return;
        case ShotSound::scatter:
            effect(clips.shotScatter);
            return;
        case ShotSound::wave:
            effect(clips.shotWave);
            return;
        case ShotSound::heavy:
            effect(clips.shotHeavy);
            return;
        case ShotSound::enemy:
            effect(clips.shotEnemy);
            return;
    }
}

void AudioManger::playHit() {
    effect(clips.hit);
}
void AudioManger::playHurt() {
    effect(clips.hurt);
}
void AudioManger::playPickup() {
    effect(clips.pickup);
}
void AudioManger::playDash() {
    effect(clips.dash);
}
void AudioManger::playLevelUp() {
    effect(clips.levelUp);
}

void AudioManger::effect(const std::shared_ptr<const sd::AudioClip>& clip) {
    // An unset clip is silent, so a scene may leave out effects.
    if (!isAudio || !clip) return;
    sd::Audio::playOneShot(clip, effectsVolume, sd::AudioGroup::Effects);
}
