#include "game/enemies/ChildTriggerScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"

void BoomFSM::ChildTriggerScript::onTriggerEnter(sd::Collider& other) {
    if (!other.entity().compareTag("Player")) return;
    sd::Log::write("进入预制体1·123");
    sd::Entity* parent = entity().parent();
    BoomFSM* bomber = parent ? parent->getComponent<BoomFSM>() : nullptr;
    if (bomber && bomber->isActiveAndEnabled()) bomber->TransitionState(StateType::Att);
}
