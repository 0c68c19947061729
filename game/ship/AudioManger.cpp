#include "game/ship/AudioManger.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"

AudioManger* AudioManger::instance = nullptr;

namespace {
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

void AudioManger::playShot(BulletType kind) {
    switch (kind) {
        case BulletType::player_sandan:
            effect(clips.shotScatter);
            break;
        case BulletType::player_bobo:
            effect(clips.shotWave);
            break;
        case BulletType::player_big:
            effect(clips.shotHeavy);
            break;
        case BulletType::emeny:
        case BulletType::emeny_paotai:
            effect(clips.shotEnemy);
            break;
        default:
            effect(clips.shotLight);
            break;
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
    if (!isAudio || !clip) return;
    sd::Audio::playOneShot(clip, effectsVolume, sd::AudioGroup::Effects);
}
