#pragma once
// The kinds of buff a level-up card can offer. The values are fixed: saved nowhere, but
// every buff class reports its own kind and the catalogue is keyed by it.
enum class BuffType {
    BloodReturn = 0,
    AddSpeed = 1,
    Gun_sandan = 2,
    Gun_chongfeng = 3,
    Gun_WeiDan = 4,
    Shield = 5,
    DeathBlow = 6,
    SuckBlood = 7,
    BloodReturn3 = 8,
    Bank = 9,
    LifeForLife = 10,
    Big = 11,
    Small = 12,
    AddHit = 13,
    BloodReturn5 = 14,
    Gun_Rifle = 15,
    Gear = 16,
    NuclearExplosionBOOM = 17,
    Gun_bobo = 18,
    Gun_Weapon_big = 19,
};

/// Number of catalogue kinds (values 0 .. kBuffTypeCount - 1).
inline constexpr int kBuffTypeCount = 20;
