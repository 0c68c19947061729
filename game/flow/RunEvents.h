#pragma once
// The news a run's subsystems give each other, published on the run's event channel
// (RunState::events(), see RunEventChannel.h) by the subsystem where it happens and
// subscribed to by the higher ones. Every event is a small value; an Entity in an event is an
// EntityRef (it may be gone by the time a handler keeps it).
//
// Who publishes what, and who listens (in rank order):
//   ShipHurt, ShipHealed, ExperienceGained, LevelReached, ShipDestroyed   ship
//       -> combos, HUD, tips, robot
//   FightIdle             ship (10 s in which neither side was hit)      -> wave director
//   MarkerReached         ship (it flew into a named tutorial marker)   -> run controller
//   EnemyDestroyed        enemies (the kill counts, after the explosion)
//       -> combos, wave director, upgrades, robot
//   EnemiesLeft           enemies (the counted guards / tutorial enemies) -> tips, run controller
//   SectorStarted, KillsCounted, SectorCleared   waves                   -> HUD, tips, robot
//   SignalCollected       exploration                                    -> HUD, robot
//   EnemyDying            enemies (hit points out, the explosion begins)  -> robot
//   MarkerReached, XianzhiHelpReady   ship (tutorial moments)            -> robot
//   SectorStarted, SignalGuarded, SectorCleared   waves                  -> robot
//   BuffInstalled, LateCardTouch      upgrades (the level-up cards)      -> robot
//   SignalGathered        robot (the collection is done)       -> tips, run controller
//   DockingFinished, StationOpened    robot (docking with the station)   -> HUD
//   TutorialRunOver       robot (2.3 s after the tutorial's warp)        -> HUD
//   RunHeld, RunReleased  flow (stopGame / continceGame)                 -> HUD
//   ScanStarted, ScanSwept, ScanFinished   HUD (the scan line of a signal point)
//       -> exploration (the signal point stops), narrative (callouts, the collection line)
#include <string>

#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"

/// Subscriber ranks: handlers of one event run in this order (then in subscription order).
/// The order follows the run's rules: the combo counts a kill before the wave director checks
/// its goal; state is updated before any view draws it; the robot speaks last.
enum class RunListener : int {
    Ship = 0,
    Enemies = 10,
    Combos = 20,
    WaveDirector = 30,
    Exploration = 40,
    Upgrades = 50,
    Hud = 60,
    Tips = 70,
    Robot = 80,
    RunController = 90,
    Tests = 100,
};

/// What the HUD draws of the ship.
struct ShipStatus {
    float hp = 0;
    float maxHP = 0;
    int level = 0;
    int exp = 0;          // experience towards the next level
    float needUpExp = 0;  // experience the level needs (a level takes needUpExp + 1)
};

// --- the ship

/// A hit reached the ship. `shielded`: the shield took it whole (hit points unchanged).
struct ShipHurt {
    int damage = 0;
    bool shielded = false;
    ShipStatus status;
};
struct ShipHealed {
    float amount = 0;
    ShipStatus status;
};
/// A hit at zero hit points or fewer: the run is over.
struct ShipDestroyed {
    ShipStatus status;
};
struct ExperienceGained {
    ShipStatus status;
};
/// A level-up: the run holds for the buff cards.
struct LevelReached {
    int level = 0;
    ShipStatus status;
};
/// Seconds passed with neither an enemy nor the ship hit: the wave is replaced.
struct FightIdle {};
/// The ship flew into a named marker of the tutorial.
struct MarkerReached {
    std::string name;
    sd::EntityRef marker;
};

// --- enemies

/// An enemy died and its kill counts (published at the end of its explosion).
struct EnemyDestroyed {
    sd::EntityRef enemy;
    sd::Vec3 position{};
};
/// The counted enemies (a collection sector's guards, the tutorial's enemies) went down to
/// `left`; `chat` is false for a death by body contact.
/// An enemy's hit points ran out and its explosion begins. `remark`: the kill chatter's two
/// chances in ten came up (drawn here, in a finished tutorial only).
struct EnemyDying {
    sd::EntityRef enemy;
    bool remark = false;
};
struct EnemiesLeft {
    int left = 0;
    bool chat = true;
};

// --- waves

struct SectorStarted {
    int lv = 0;  // the wave table's index (the sector number shown is lv + 1)
    bool collection = false;
    int needKill = 0;
};
/// The sector's kill counter changed.
struct KillsCounted {
    int killed = 0;
    int needKill = 0;
    int total = 0;  // kills of the whole run
};
/// A collection sector placed its signal point and the guards round it.
struct SignalGuarded {
    sd::EntityRef signal;
    int guards = 0;
};
/// The kill goal is met (or a sector-clearing buff fired): the warp device is out.
struct SectorCleared {
    int lv = 0;
    sd::EntityRef warp;
};

// --- exploration

struct SignalCollected {
    sd::EntityRef signal;
};

/// The tutorial's restriction device is ready (1 s after the second marker): the run holds
/// while it is explained.
struct XianzhiHelpReady {};

// --- the level-up cards

/// A card's buff was installed and the run goes on.
struct BuffInstalled {
    int buffType = 0;
};
/// A card was touched after the run had ended: nothing is installed.
struct LateCardTouch {};

// --- the robot

/// The signal's collection is done: the ship carries it. `tutorial`: in the tutorial run.
struct SignalGathered {
    bool tutorial = false;
};
/// The docking bar is full with the ship inside: the controls go while the station opens.
struct DockingFinished {};
/// The station's view opened after docking (task 1 is done).
struct StationOpened {};
/// The tutorial run ends (after its warp): the run's end is shown.
struct TutorialRunOver {};

// --- the run's hold flag

/// stopGame: enemies, bullets, meteorites and the ship's controls stop.
struct RunHeld {};
/// continceGame: the run goes on.
struct RunReleased {};

// --- the HUD's scan line

/// A signal point's scan began (the ship flies slowly until it ends).
struct ScanStarted {};
/// The scan line's curtain has covered the field: the scanned callouts start writing.
struct ScanSwept {};
/// The scan is over: the collection starts.
struct ScanFinished {};
