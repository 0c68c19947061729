#pragma once
// The pilot bot on the home screen: once the screen has settled it starts a run the way a
// player with a keyboard does (Space), and takes the first item the loadout offers (Enter).
// The home scene gets one whenever the bot flies every run (--bot), so a session of the bot
// goes on from run to run: a new pilot's tutorial, home, the next run, and so on.
#include "engine/scene/Behaviour.h"

class HomePilot : public sd::Behaviour {
public:
    void update() override;

    /// Seconds between two presses (the home screen's texts type themselves meanwhile).
    static constexpr float kPatience = 1.5f;
    int presses = 0;

private:
    float wait_ = 0;
};
