#pragma once
// Permanent ship modules; stored as their numbers.
enum class MoudleType { NULL_ = 0, HP = 1, Speed = 2, Att = 3, SmallPlan = 4 };
// The member is written `NULL` in the game's documents; NULL is a macro in C++, so it is
// spelled NULL_ here and shown as "NULL".
const char* moudleTypeName(MoudleType t);
