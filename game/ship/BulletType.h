#pragma once
// Bullet kinds; the numbers are fixed. Each kind's name, art and flight values are its row in
// content/data/bullets.json, which must have a row for every number here.
#include <cstddef>

enum class BulletType {
    player = 0,
    emeny = 1,
    player_sandan = 2,
    player_chongfeng = 3,
    player_weidan = 4,
    emeny_paotai = 5,
    player_rifle = 6,
    player_bobo = 7,
    player_big = 8,
};

/// How many kinds there are (the numbers 0 to kBulletTypeCount - 1).
inline constexpr std::size_t kBulletTypeCount = static_cast<std::size_t>(BulletType::player_big) + 1;
