#pragma once
// The keys of an enemy's state machine.
enum class StateType { Search = 0, Track = 1, Att = 2 };
