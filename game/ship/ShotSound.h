#pragma once
// The sound of a volley, by the family of its bullet kind (each row of
// content/data/bullets.json names one; AudioManger plays the matching clip).
enum class ShotSound { light, scatter, wave, heavy, enemy };
