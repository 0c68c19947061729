#pragma once
// The attract mode's run: after a while without input on the home screen the pilot bot plays a
// run behind the title, and any press of the player's brings the home screen back at once.
// The demonstration touches nothing of the player's: while it runs every save is dropped
// (SaveSystem::holdWrites), the records in memory are a finished-tutorial copy of the
// profile, nothing is sent to the leaderboard (the bot never takes the game-over view's way
// home), and at its end the profile is read again from its files.
//
// begin() and end() load the scene they lead to (at the end of the frame).
class AttractRun {
public:
    /// Seconds of no input on the home screen before the demonstration starts.
    static constexpr float kIdleSeconds = 30.0f;
    /// The longest demonstration (seconds); the home screen then starts counting again.
    static constexpr float kLongestSeconds = 180.0f;
    /// Seconds a wreck is shown before the demonstration ends.
    static constexpr float kWreckSeconds = 4.0f;

    static bool active() { return active_; }
    /// Holds the saves, makes the records a demonstration's and loads the game scene.
    static void begin();
    /// Lets the saves go, reads the profile again and loads the home scene.
    static void end();

private:
    static inline bool active_ = false;
};
