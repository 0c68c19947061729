#pragma once
// A sector's kind of wave: a fight, or the collection wave with a guarded signal point.
enum class MaveType { Normal = 0, Special = 1 };
