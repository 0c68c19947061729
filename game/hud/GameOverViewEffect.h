#pragma once
// The end of a run. This first version has no view yet (the statistics, the grade, the box
// progress and the revival video come with the game-over view): it records the run's best
// results, pays the run's coins and signal coins into the profile, saves both, and goes home.
// The dead view's panel (DeadPanel) calls it, so a run always ends on the home screen.
class GameOverViewEffect {
public:
    /// The run's score: the whole part of kills x 0.8 + coins x 0.2 (single precision).
    static int score(int kills, int coins);
    /// Best sector and score into CountData (each keeps the larger value), saved.
    static void recordRun();
    /// Pays the run's coins into the profile, saves it, and loads the home scene (in the
    /// tutorial: ends the tutorial, which saves and goes home).
    static void returnHome();
};
