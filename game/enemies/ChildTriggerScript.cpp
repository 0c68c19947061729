/*
 * Passes on trigger contacts of the Player tag alone, and only once shipEntered is set.
 */
#include "game/enemies/ChildTriggerScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"

void ChildTriggerScript::onTriggerEnter(sd::Collider& other) {
    if (!other.entity().compareTag("Player")) return;
    sd::Log::write("进入预制体1·123");
    if (shipEntered) shipEntered();
}
