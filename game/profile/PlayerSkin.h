#pragma once
// The three ship skins; stored as their numbers.
enum class PlayerSkin { nomal = 0, skin1 = 1, skin2 = 2 };
