#pragma once
// Implemented by a pooled kind that wants to know it has just been handed out by its pool.
class PoolIstae {
public:
    virtual ~PoolIstae() = default;
    virtual void OnEnter() = 0;
};
