#pragma once
// The run's buffs: the catalogue, the card draws and the buffs installed in this run. This
// first version keeps only the kinds installed, which is what the ship asks about
// (verifyPlayerExist); the catalogue, the draws and the entry actions come with the buffs.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/upgrades/BuffType.h"

class BuffSystem : public sd::Behaviour {
public:
    static BuffSystem* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Installs a buff of that kind for the rest of the run (repeats allowed).
    void addBuff(BuffType type) { havaBuffs.push_back(type); }
    /// True when some installed buff is of that kind.
    bool verifyPlayerExist(BuffType type) const;

    /// Installed kinds, in the order installed.
    std::vector<BuffType> havaBuffs;
};
