#pragma once
// What the pilot bot does in the screens a new pilot meets, through the same inputs a player
// has: it confirms the layout panel (Enter), types a name into the ship's terminal and
// confirms it (another name when the leaderboard refuses one), reads the safety rules (two taps)
// and taps the start button, presses the restriction device's key (L) when the tutorial asks
// for it, and leaves the game-over view for home without watching a video (Enter). In the
// tutorial's lane it says where to fly when nothing is to be fought: up the lane.
//
// PilotBot owns one and asks it first every frame.
#include <optional>
#include <string>

#include "engine/core/Vec3.h"

namespace sd {
class Entity;
}

class TutorialPilot {
public:
    /// The name typed into the terminal (a digit is added for every refusal).
    static constexpr const char* kName = "试飞员";

    /// One frame of the screens: true when a screen had the pilot's attention this frame
    /// (nothing else should be done with the controls).
    bool screens(float dt);
    /// Where the tutorial leads when nothing is to be fought, or nothing outside the tutorial.
    std::optional<sd::Vec3> lead() const;
    /// True while this run is the tutorial.
    static bool tutorial();
    /// A tap at the middle of a UI element (screen pixels through its rect).
    static bool tapOn(const sd::Entity& e);

    int namesTyped = 0;
    int terminalTaps = 0;
    int homeCalls = 0;

private:
    bool terminal(float dt);
    bool gameOver(float dt);
    float wait_ = 0;
    float overWait_ = 0;
    bool typed_ = false;  // the name is in the field, Enter follows next frame
};
