/*
 * Builds the Search, Track and Att states for each enemy machine and stores them in its states
 * map. The overload is chosen by the machine's type, and each state is constructed with a
 * reference to that machine. The standard gunner is also registered here as a behaviour that data
 * can name.
 */
#include "game/enemies/EnemyStates.h"

#include <memory>

#include "engine/scene/Entity.h"
#include "game/enemies/Att.h"
#include "game/enemies/BoomAtt.h"
#include "game/enemies/BoomFSM.h"
#include "game/enemies/BoomSearch.h"
#include "game/enemies/BoomTrack.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/EnemyKinds.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FlashAtt.h"
#include "game/enemies/FlashFSM.h"
#include "game/enemies/FlashSearch.h"
#include "game/enemies/FlashTrack.h"
#include "game/enemies/RayLineAtt.h"
#include "game/enemies/RayLineFSM.h"
#include "game/enemies/RayLineSearch.h"
#include "game/enemies/RayLineTrack.h"
#include "game/enemies/RotateBatteryAtt.h"
#include "game/enemies/RotateBatteryFSM.h"
#include "game/enemies/RotateBatterySearch.h"
#include "game/enemies/RotateBatteryTrack.h"
#include "game/enemies/Search.h"
#include "game/enemies/Track.h"

// Call this before the machine is first enabled: FSM::onEnable enters Search at once. Installing
// again on a running machine would replace the state that currentState, a plain pointer, still
// points at.
void EnemyStates::install(FSM& fsm) {
    fsm.states[StateType::Track] = std::make_unique<::Track>(fsm);
    fsm.states[StateType::Search] = std::make_unique<::Search>(fsm);
    fsm.states[StateType::Att] = std::make_unique<::Att>(fsm);
}

namespace {

// The standard gunner's machine and states on a standard body: an enemies.json entry with
// "behaviour": "FSM" is built this way.
void attachStandard(sd::Entity& body, EmenyAttribute& attribute) {
    auto& fsm = body.addComponent<FSM>();
    // The record comes before install because Att copies fsm.attribute in its constructor; a
    // pointer assigned later would not reach it.
    fsm.attribute = &attribute;
    EnemyStates::install(fsm);
}

}  // namespace

// The first argument becomes the text "FSM", the name an entry must use; the macro defines a
// function that does the registering when called.
SD_REGISTER_ENEMY(FSM, attachStandard)

void EnemyStates::install(FlashFSM& fsm) {
    fsm.states[StateType::Search] = std::make_unique<FlashSearch>(fsm);
    fsm.states[StateType::Track] = std::make_unique<FlashTrack>(fsm);
    fsm.states[StateType::Att] = std::make_unique<FlashAtt>(fsm);
}

// BoomSearch also keeps its own copy of the attribute pointer. Were it null here, the range test
// would never pass and the bomber would not leave Search by itself.
void EnemyStates::install(BoomFSM& fsm) {
    fsm.states[StateType::Search] = std::make_unique<BoomSearch>(fsm);
    fsm.states[StateType::Track] = std::make_unique<BoomTrack>(fsm);
    fsm.states[StateType::Att] = std::make_unique<BoomAtt>(fsm);
}

void EnemyStates::install(RayLineFSM& fsm) {
    fsm.states[StateType::Search] = std::make_unique<RayLineSearch>(fsm);
    fsm.states[StateType::Track] = std::make_unique<RayLineTrack>(fsm);
    fsm.states[StateType::Att] = std::make_unique<RayLineAtt>(fsm);
}

void EnemyStates::install(RotateBatteryFSM& fsm) {
    fsm.states[StateType::Search] = std::make_unique<RotateBatterySearch>(fsm);
    fsm.states[StateType::Track] = std::make_unique<RotateBatteryTrack>(fsm);
    fsm.states[StateType::Att] = std::make_unique<RotateBatteryAtt>(fsm);
}
