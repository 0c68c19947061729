#pragma once
// The flash enemy's dash. For delayTime (0.5 s) it winds up while still following its path;
// from then until attTime (0.8 s) it dashes along its facing, path movement off; past attTime
// it goes back to Track. The clock counts only frames in which the run is not held.
#include "game/enemies/FlashFSM.h"
#include "game/enemies/Istate.h"

class EmenyAttribute;

class FlashAtt : public Istate {
public:
    explicit FlashAtt(FlashFSM& fsm) { setAtt(fsm); }
    void setAtt(FlashFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    FlashFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    /// The kind's windUpTime and attTime, taken at each entry.
    float delayTime = 0;
    float attTime = 0;
    /// Seconds since the state was entered (held frames not counted).
    float nowTime = 0;
    bool isAtt = false;

private:
    bool dashing_ = false;
};
