/*
 * Builds the audio manager's entity with four child sources: background music, button sound,
 * ending sound and restriction music. The clips come from the shared ship sounds, and the manager
 * keeps a pointer to each source. Both music tracks loop in the Music group, while the two short
 * sounds do not start on enable.
 */
#include "content/audio/ShipSounds.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/ShipParts.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/ship/AudioManger.h"

namespace content {

namespace {
sd::AudioSource& source(sd::Entity& parent, const char* name, sd::AudioSourceDef def) {
    sd::Entity& e = parent.scene().createEntity(name, &parent);
    return e.addComponent<sd::AudioSource>(std::move(def));
}
}  // namespace

void buildShipAudio(GameSceneRefs& refs) {
    const ShipSounds& sounds = shipSounds();
    sd::Entity& e = refs.scene->createEntity("AudioManger", refs.managers);
    AudioManger& audio = e.addComponent<AudioManger>();
    refs.audio = &audio;
    audio.clips = sounds.effects;
    audio.backGroupAudio = &source(
        e, "背景音乐",
        {.clip = sounds.background, .loop = true, .volume = 0.55f, .group = sd::AudioGroup::Music});
    audio.buttonAudio = &source(e, "按钮音效", {.clip = sounds.button, .playOnEnable = false});
    audio.overAudio = &source(e, "结束音效", {.clip = sounds.gameOver, .playOnEnable = false});
    audio.xianzhiAudio = &source(
        e, "限制音乐",
        {.clip = sounds.restriction, .loop = true, .volume = 0.6f, .group = sd::AudioGroup::Music});
    // Each source has its own entity, so this track can be switched off here without touching the
    // background music.
    audio.xianzhiAudio->entity().setActive(false);
}

}  // namespace content
