#pragma once
// The scene mode of a run.
enum class GameSance {
    SkySpace = 0,     // flying the ship; fights and waves
    PlayerSpace = 1,  // the astronaut is out on the space walk
    View = 2,         // a console view is open
};
const char* gameSanceName(GameSance s);
