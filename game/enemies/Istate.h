#pragma once
// One state of an enemy's state machine. The kind calls OnEnter when the state becomes
// current, OnUpdate once per frame while it is, and OnExit when another state takes over.
class Istate {
public:
    virtual ~Istate() = default;
    virtual void OnUpdate() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};
