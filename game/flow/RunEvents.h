#pragma once
// The news a run's subsystems give each other, published on the run's event channel
// (RunState::events(), see RunEventChannel.h) by the subsystem where it happens and
// subscribed to by the higher ones. Every event is a small value; an Entity in an event is an
// EntityRef (it may be gone by the time a handler keeps it).
//
// Who publishes what, and who listens (in rank order):
//   ShipHurt              ship          -> combos (streak breaks), HUD (bars, red border), tips
//   ShipHealed, ExperienceGained, LevelReached   ship   -> HUD (status; a level opens the cards)
//   ShipDestroyed         ship          -> HUD (the dead view)
//   ShipBumped, RestrictionCharged, RestrictionEnded   ship   -> HUD
//   FightIdle             ship (10 s in which neither side was hit)   -> wave director
//   MarkerReached         ship (a tutorial marker)   -> run controller (spawns first), robot
//   XianzhiHelpReady      run controller (the tutorial's restriction) -> robot
//   EnemyDying            enemies (the killing hit)                   -> HUD, robot (a remark)
//   EnemyDestroyed        enemies (the kill counts)                   -> combos, wave director
//   EnemyGone             enemies (left without dying)                -> wave director
//   EnemyDown             enemies                                     -> EnemyManger (waves)
//   EnemiesLeft           EnemyManger (counted guards / tutorial ones) -> tips, robot,
//                                                                        run controller
//   SectorStarted         waves         -> exploration (tether), HUD, tips, robot
//   SignalGuarded         waves (a collection sector's guards placed)  -> tips, robot
//   KillsCounted          waves         -> HUD
//   SectorCleared         waves         -> robot
//   WaypointSet           waves         -> HUD (navigation arrow)
//   SmallYunshiGone       waves         -> run controller
//   YunshiSplit           waves (a meteorite's hit)     -> EnemyManger (the pieces)
//   YunshiGone            waves (a meteorite's own end) -> wave director (the count)
//   SignalCollected       exploration   -> HUD, robot
//   ScanRefused, ScanRequested, CollectingResumed   exploration (the ship touched the signal
//       point)                                    -> sector loop relay (robot, HUD)
//   SpaceWalkRequested, WalkAborted, SignalDelivered   exploration (the walk button, the
//       astronaut)                                -> sector loop relay (tips, robot, run controller)
//   StationEntered, StationLeft   exploration (the space station)      -> sector loop relay (robot)
//   WarpBlocked, WarpLocked, WarpFinished   exploration (the warp device) -> sector loop relay
//       (robot, run controller)
//   BuffInstalled, LateCardTouch   upgrades (the level-up cards)       -> robot
//   SignalGathered        robot (the collection is done)   -> tips, run controller
//   DockingFinished, StationOpened   robot (docking with the station)    -> HUD
//   TutorialRunOver       robot (2.3 s after the tutorial's warp)        -> HUD
//   ConsoleOpened, ConsoleClosed, StartButtonPressed   consoles          -> HUD
//   TerminalFinished, StationWarpStarted   consoles                    -> run controller
//   SkipTutorialPressed, LayoutConfirmed, TutorialLeft, RevivalGranted   HUD   -> run controller
//   RunHeld, RunReleased  flow (stopGame / continceGame)          -> HUD
//   ScanStarted, ScanSwept, ScanFinished   HUD (the scan line of a signal point)
//       -> exploration (the signal point stops), narrative (callouts, the collection line)
#include <string>

#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"
#include "game/flow/HurtSource.h"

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
    Observers = 95,  // read-only watchers outside the run (the session summary)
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
    HurtSource by = HurtSource::Unknown;
};
struct ShipHealed {
    float amount = 0;
    ShipStatus status;
};
/// A hit at zero hit points or fewer: the run is over.
struct ShipDestroyed {
    ShipStatus status;
    HurtSource by = HurtSource::Unknown;  // the last hit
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
/// The ship flew into a named marker of the tutorial (once per marker).
struct MarkerReached {
    std::string name;
    sd::EntityRef marker;
};
/// The ship bumped into a meteorite or a patch (no damage).
struct ShipBumped {};
/// The restriction gauge is full (published each frame while it is).
struct RestrictionCharged {};
/// The restriction has run out: the gauge charges again, the camera follows the ship.
struct RestrictionEnded {};

// --- enemies

/// The killing hit: the enemy's hit points ran out and its explosion begins. `remark`: the
/// kill chatter's two chances in eleven came up, in a finished tutorial only (drawn here, so
/// the run's random sequence does not depend on who listens); `helpBoss`: the tutorial's boss.
struct EnemyDying {
    sd::EntityRef enemy;
    sd::Vec3 position{};
    bool remark = false;
    bool helpBoss = false;
};
/// An enemy died and its kill counts (published at the end of its explosion).
struct EnemyDestroyed {
    sd::EntityRef enemy;
    sd::Vec3 position{};
};
/// An enemy went down by a bullet (`chat`) or a body contact: the counter of the enemies
/// left (a collection sector's guards, the tutorial's enemies) counts it.
struct EnemyDown {
    bool chat = true;
    bool quiet = false;  // counted only: no tip, no tutorial step (the flash enemy's contact death)
};
/// An enemy left the field without dying (the bomber's blast): its place in the wave is free.
struct EnemyGone {
    sd::EntityRef enemy;
};
/// The counted enemies (a collection sector's guards, the tutorial's enemies) went down to
/// `left`; `chat` is false for a death by body contact.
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

/// Something the pilot must fly to (the warp device, a signal point): the HUD points at it.
struct WaypointSet {
    sd::EntityRef target;
};
/// A small meteorite of the space walk is gone (another one is placed).
struct SmallYunshiGone {};
/// A hit meteorite's shake is over: it splits into pieces with `fenlieNum` splits left, then
/// goes (the event comes while it is still in the field).
struct YunshiSplit {
    sd::EntityRef yunshi;
    int fenlieNum = 0;
};
/// A meteorite of the field put itself away (its timer ran out): one fewer in the wave.
struct YunshiGone {};

// --- exploration

struct SignalCollected {
    sd::EntityRef signal;
};
/// The ship touched the signal point while guards remain (`left` of them).
struct ScanRefused {
    int left = 0;
};
/// The ship touched the signal point with its guards down: the scan begins on it.
struct ScanRequested {
    sd::EntityRef signal;
};
/// The ship touched a signal point already scanned: the collecting starts again.
struct CollectingResumed {
    sd::EntityRef signal;
};
/// The pilot asked to step out (the walk button or its key).
struct SpaceWalkRequested {};
/// The astronaut stepped out with no signal point to fetch: the walk ends.
struct WalkAborted {};
/// The astronaut brought the signal back: through the hatch (a trigger) or against the hull
/// (a collision). In the tutorial the tutorial's warp opens; otherwise the warp device is out.
struct SignalDelivered {
    bool byTrigger = true;
    bool tutorial = false;
};
/// The ship entered / left the space station.
struct StationEntered {};
struct StationLeft {};
/// The ship entered the warp device with an enemy at hand: no jump.
struct WarpBlocked {};
/// The ship is locked on the warp device; the jump's lines sweep.
struct WarpLocked {};
/// The jump's lines have swept: the next sector starts. `tutorial`: the tutorial's warp.
struct WarpFinished {
    bool tutorial = false;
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

// --- the consoles

/// A terminal page or the station's console is up: the HUD's controls go.
struct ConsoleOpened {};
/// The station's console closed: the controls come back.
struct ConsoleClosed {};
/// A terminal's start button (play or warp) was pressed: the HUD offers the skip button.
struct StartButtonPressed {};
/// The ship's terminal switched off after its start: play begins (the fly-in).
struct TerminalFinished {};
/// The station's warp start, armed by an injected signal: the next sector begins.
struct StationWarpStarted {};

// --- the HUD's controls that the run controller answers

/// The "skip tutorial" button.
struct SkipTutorialPressed {};
/// The layout panel was confirmed.
struct LayoutConfirmed {};
/// The way home was taken from the death panel during the tutorial (the tutorial ends).
struct TutorialLeft {};
/// A rewarded video was watched to its end on the game-over view: the ship is revived (full
/// hit points, the waves cleared, the run going on).
struct RevivalGranted {};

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
