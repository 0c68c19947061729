#pragma once
// Each enemy kind's three states, made for one machine: Search, Track and Att. The machines
// run their states only as Istate and never include them (a state drives its machine, so the
// machine below cannot know the state above it); the kind's template installs them when it
// builds the enemy, after giving the machine its attribute record.
class FSM;
class FlashFSM;
class BoomFSM;
class RayLineFSM;
class RotateBatteryFSM;

class EnemyStates {
public:
    static void install(FSM& fsm);
    static void install(FlashFSM& fsm);
    static void install(BoomFSM& fsm);
    static void install(RayLineFSM& fsm);
    static void install(RotateBatteryFSM& fsm);
};
