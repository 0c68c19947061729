#include "game/exploration/SpaceStation.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManger.h"
#include "game/narrative/AiRobot.h"
#include "game/ship/AudioManger.h"

void SpaceStation::awake() { nei = entity().child(0); }

void SpaceStation::start() {
    if (!nei) return;
    const sd::Vec3 s = nei->localScale();
    sd::Tweens::scale(*nei, s + sd::Vec3{0.6f, 0.6f, 0.2f}, 0.6f).setLoops(-1, sd::LoopType::Yoyo);
}

void SpaceStation::onTriggerEnter(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    sd::Log::write("重新进入空间站");
    if (AudioManger::instance) AudioManger::instance->playEffect(dockSound);
    if (AiRobot::instance) AiRobot::instance->InsertSpaceStation();
    if (GameManger::instance) GameManger::instance->insertSpaceStaion = true;
}

void SpaceStation::onTriggerExit(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    if (AiRobot::instance) AiRobot::instance->InsertSpaceStation_ClearProgress();
    if (GameManger::instance) GameManger::instance->insertSpaceStaion = false;
}
