#pragma once
// Bullet kinds; the numbers are fixed.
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
