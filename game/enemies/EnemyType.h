#pragma once
// The enemy kinds that name themselves (the flash, turret and bomber kinds keep it in `type`).
enum class EnemyType { Normal = 0, Flash = 1, Rotate = 2, Boom = 3 };
