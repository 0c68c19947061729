/*
 * Maps each scene mode to its name, with "?" for values outside the enumeration.
 */
#include "game/flow/GameSance.h"

const char* gameSanceName(GameSance s) {
    switch (s) {
        case GameSance::SkySpace: return "SkySpace";
        case GameSance::PlayerSpace: return "PlayerSpace";
        case GameSance::View: return "View";
    }
    return "?";
}
