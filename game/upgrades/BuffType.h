#pragma once
// The kinds of buff the code names. The values are fixed: saved nowhere, but the catalogue is
// keyed by them. Every kind, these and any other, is a row of the buff table (BuffKinds,
// content/data/buffs.json), which gives it its number, class, texts and icon.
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

