/*
 * Pulses the station's core and turns the ship's crossings of its trigger into run state and news.
 * The run's flag is written before the event is published, so a listener reading it already sees
 * the new value.
 */
#include "game/exploration/SpaceStation.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunState.h"
#include "game/ship/AudioManger.h"

void SpaceStation::start() {
    if (!nei) return;
    const sd::Vec3 s = nei->localScale();
    // Yoyo returns to the scene's scale: an x of 1 swings to 1.6 and back in 1.2 s.
    sd::Tweens::scale(*nei, s + sd::Vec3{0.6f, 0.6f, 0.2f}, 0.6f).setLoops(-1, sd::LoopType::Yoyo);
}

void SpaceStation::onTriggerEnter(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    sd::Log::write("重新进入空间站");
    if (AudioManger::instance) AudioManger::instance->playEffect(dockSound);
    if (RunState* run = RunState::current()) run->insertSpaceStaion = true;
    RunState::events().publish(StationEntered{});
}

void SpaceStation::onTriggerExit(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    if (RunState* run = RunState::current()) run->insertSpaceStaion = false;
    RunState::events().publish(StationLeft{});
}
