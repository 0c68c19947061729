#include "game/exploration/SpaceMan.h"

#include "engine/scene/Entity.h"

SpaceMan* SpaceMan::instance = nullptr;

void SpaceMan::destroy() {
    entity().setPosition({0, 0, 0});
    if (signalItem) signalItem->setActive(false);
    entity().setActive(false);
}
