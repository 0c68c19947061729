#pragma once
// What every subsystem of a run may read about it: the hold flag (isStopGame), the end of the
// run (isDead), the scene mode, the tutorial flags, the run's timer and coins, and the run's
// event channel. The run controller (GameManger, at the top of game/) is a RunState: lower
// subsystems read and hold the run through this class and never include the controller.
//
// Only stopGame and continceGame change the hold flag; they publish RunHeld / RunReleased.
// A dead run stays held: continceGame does nothing while isDead (a revival clears isDead
// first, see GameManger::continceGameAD).
#include "engine/scene/Behaviour.h"
#include "game/flow/GameSance.h"
#include "game/flow/RunEventChannel.h"
#include "game/flow/RunEvents.h"

class RunState : public sd::Behaviour {
public:
    /// The current run, or nullptr (outside the game scene).
    static RunState* current() { return current_; }
    /// The run's event channel. One per process, so a behaviour may subscribe at creation
    /// whichever manager woke first; subscriptions end with their behaviours, so only the
    /// live scene hears it.
    static RunEventChannel& events();
    /// Shorthands that are safe without a run.
    static bool held() { return current_ && current_->isStopGame; }
    static bool over() { return current_ && current_->isDead; }

    void awake() override;
    void onDestroy() override;
    /// Counts the runs of this process from 1 (a run's controller may be made where the last
    /// one's was, so its address does not tell two runs apart).
    int serial() const { return serial_; }

    void stopGame();
    void continceGame();

    void StartTimer() { isPartTimer = true; }
    void StopTimer() { isPartTimer = false; }
    void ClearTimer() { partTimer = 0; }
    void AddPartCoin(int n) { partCoin += n; }
    void AddPartSignalCoin(int n) { partSignalCoin += n; }
    void ClearPartCoin() { partCoin = 0; }
    void ClearPartSignalCoin() { partSignalCoin = 0; }

    bool isStopGame = false;
    bool isDead = false;
    GameSance nowGameSance = GameSance::SkySpace;
    /// The run is past the tutorial: the run controller takes it from the profile as the
    /// scene starts (the robot's kill remarks, its tutorial-only lines and holds read it).
    bool isEndHelp = false;
    bool isHelpBoss = false;
    float partTimer = 0;  // seconds of the run
    bool isPartTimer = false;
    int partCoin = 0;
    int partSignalCoin = 0;
    /// The ship is inside the space station (the station sets it; docking checks it).
    bool insertSpaceStaion = false;
    /// The signal point's scan has finished (coming back to it collects again).
    bool isSaoMiaoFinish = false;

    /// Name of the home scene every way out of a run loads, and of the game scene.
    static constexpr const char* kHomeScene = "新主界面";
    static constexpr const char* kGameScene = "SampleScene";

private:
    int serial_ = 0;
    static inline int runsMade_ = 0;
    static inline RunState* current_ = nullptr;
};
