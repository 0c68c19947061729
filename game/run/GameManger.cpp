/*
 * Directs one run from its first frame to the return home: it chooses between tutorial and normal
 * run, flies the ship in, starts the waves and switches between flying and the space walk. awake()
 * loads the profile before start() reads whether the tutorial is done. Later steps arrive as
 * events subscribed in subscribeRunNews(), as delayed calls or as the end of a tween. nowGameSance
 * holds the current mode, and a switch between flight and walk brings the HUD, the ship's body and
 * the object pools in line with it. The other managers are reached through instance pointers,
 * which may be null.
 */
#include "game/run/GameManger.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/exploration/JumpSystem.h"
#include "game/exploration/RopeManger.h"
#include "game/exploration/SpaceMan.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/PoolManger.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"
#include "game/flow/CommonUtils.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/flow/RandomUtils.h"
#include "game/waves/SmallYunshi.h"

using sd::Entity;
using sd::Log;
using sd::Tweens;
using sd::Vec3;

// Set by awake(), so it points at the controller that woke last.
GameManger* GameManger::instance = nullptr;
// Static, so a new controller does not reset it by being created. It is a separate value from
// PlayerManger's HP.
float GameManger::HP = 0;

// ---------------------------------------------------------------- creation and first frame

void GameManger::awake() {
    RunState::awake();
    instance = this;
    subscribeRunNews();
    nowGameSance = GameSance::SkySpace;
    // The whole profile, not only the wallet and progress: a run started straight in this
    // scene must not save a best result or a wallet it never read.
    SaveSystem::Instance().loadProfile();
}

void GameManger::onDestroy() {
    // The handlers capture `this`, so the subscriptions are let go before the rest is taken down.
    news_.clear();
    RunState::onDestroy();
    // If a newer controller has already taken the pointer, it is left alone.
    if (instance == this) instance = nullptr;
}

void GameManger::start() {
    // Stays empty without a holder; getPlayerStartGamePoint() then returns null and a ship
    // arriving from a warp keeps its position.
    playerStartGamePoints.clear();
    if (playerStartGamePoint) playerStartGamePoints = playerStartGamePoint->descendants(true);

    const bool endHelp = GameData::Instance().isEndHelp;
    Log::write("是否已经完成了教程：", endHelp);
    isEndHelp = endHelp;

    for (const auto& item : AwakeBoxItemManger::Instance().boxItems)
        if (item) item->OnEnter();

    // Both branches begin with the run stopped. StartNewGameScance() releases it for a veteran,
    // and the LayoutConfirmed handler does so for the tutorial.
    stopGame();

    if (endHelp) {
        // The tutorial's own signal point has no part in a veteran's run (it would pass for
        // the sector's signal).
        if (EntityConstant* refs = EntityConstant::instance; refs && refs->signalPoint1)
            refs->signalPoint1->setActive(false);
        sd::Time::setTargetFrameRate(60);
        StartGame();
        // The delay equals the length of the fly-in tween in StartGame(). The tutorial has no such
        // call: its fly-in follows TerminalFinished, and its waves wait for StationWarpStarted.
        invoke("StartNewGameScance", 1.4f, [this] { StartNewGameScance(); });
    } else if (UIManger::instance) {
        // The layout panel's confirmation releases the run and starts the tutorial.
        UIManger::instance->showLayoutPanel();
        UIManger::instance->hideClear();
    }
}

void GameManger::update() {
    // The run's clock adds nothing until StartGame() raises isPartTimer, so time spent on the
    // layout panel and terminal before that is not counted.
    if (isPartTimer) partTimer += sd::Time::deltaTime();
}

// ---------------------------------------------------------------- what the run hears

void GameManger::subscribeRunNews() {
    RunEventChannel& run = RunState::events();
    const RunListener me = RunListener::RunController;
    // A tutorial marker's enemies are placed before anyone else hears of it.
    news_.push_back(run.subscribe<MarkerReached>(RunListener::Enemies,
                                                 [this](const MarkerReached& e) { markerReached(e); }));
    news_.push_back(run.subscribe<EnemiesLeft>(me, [this](const EnemiesLeft& e) {
        // Acts only on the first tutorial group. Once markerReached() has raised isHelpBoss, a
        // count of zero no longer concerns this barrier, and in a veteran's run there is none to
        // open.
        if (e.left > 0 || GameData::Instance().isEndHelp || isHelpBoss) return;
        // The first tutorial enemies are gone: the barrier opens.
        removeHelpDangban();
    }));
    // The tutorial's signal is collected: the second barrier goes.
    news_.push_back(run.subscribe<SignalGathered>(me, [this](const SignalGathered& e) {
        if (e.tutorial) removeHelpDangban2();
    }));
    // One new rock is asked for whenever one goes, which keeps up the number that
    // PlayerSpaceScance() set out.
    news_.push_back(run.subscribe<SmallYunshiGone>(
        me, [this](const SmallYunshiGone&) { SpaceSance_CreateSmallYunshi(1); }));
    news_.push_back(run.subscribe<SkipTutorialPressed>(me, [this](const SkipTutorialPressed&) { skipHelp(); }));
    news_.push_back(run.subscribe<TutorialLeft>(me, [this](const TutorialLeft&) { endHelp(); }));
    news_.push_back(run.subscribe<RevivalGranted>(me, [this](const RevivalGranted&) { continceGameAD(); }));
    // start() left the run stopped, so it is released before the tutorial's panels and terminal
    // come up.
    news_.push_back(run.subscribe<LayoutConfirmed>(me, [this](const LayoutConfirmed&) {
        continceGame();
        StartHelp();
    }));
    // The ship's terminal ends in the fly-in; the station's armed warp start in the next sector.
    news_.push_back(run.subscribe<TerminalFinished>(me, [this](const TerminalFinished&) { StartGame(); }));
    news_.push_back(run.subscribe<StationWarpStarted>(
        me, [this](const StationWarpStarted&) { StartNewGameScance(); }));
}

// Markers are told apart by name, and their child entities serve as spawn positions. Other names
// are ignored.
void GameManger::markerReached(const MarkerReached& e) {
    Entity* marker = e.marker.get();
    if (!marker) return;
    EnemyManger* enemies = EnemyManger::instance;
    if (e.name == "新教程") {
        for (Entity* point : marker->children())
            if (enemies) enemies->CreateOneEmemeny(3, point->position());
        // (The robot points the enemies out.)
        if (TipDialog::instance && enemies)
            TipDialog::instance->pop("剩余敌人：" + std::to_string(enemies->leaveEmeny), 0.8f,
                                     TipDialogType::EnemyTip);
    } else if (e.name == "新教程2") {
        // Raised before the boss is created, so that an enemy count reported from then on cannot
        // trigger the first barrier again.
        isHelpBoss = true;
        // The boss takes the first child's position. A marker without children gives no boss, yet
        // the help step still follows one second later.
        if (enemies && marker->childCount() > 0) enemies->CreateHelpBoss(marker->child(0)->position());
        invoke("helpXianzhi", 1.0f, [this] { helpXianzhi(); });
    }
}

void GameManger::helpXianzhi() {
    stopGame();
    events().publish(XianzhiHelpReady{});  // the robot explains it
    if (UIManger::instance) UIManger::instance->showHelpJiaocheng();
}

// ---------------------------------------------------------------- run flow

void GameManger::continceGameAD() {
    // The refill below goes to PlayerManger's HP, up to its own maxHP; the static HP of this class
    // is not changed.
    isDead = false;
    continceGame();
    if (PlayerManger::instance) PlayerManger::instance->HP = PlayerManger::instance->maxHP;
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->clearAllMave();
}

void GameManger::reStartGame() { sd::SceneManager::load(kGameScene); }

// Plays the fly-in: returnPlayerAnim() lowers the ship by 11, then the tween lifts it to y = 0 in
// 1.4 seconds, so a ship at 0 starts from -11. The drop has to come before the tween. Without a
// player, the clock and the pad start but no fly-in or greeting follows.
void GameManger::StartGame() {
    isPartTimer = true;
    returnPlayerAnim();
    showJichang();
    PlayerManger* pm = PlayerManger::instance;
    if (!pm || !pm->player) return;
    Tweens::moveY(*pm->player, 0.0f, 1.4f).onComplete([this] {
        // awake() already set this mode, so the call normally changes no mode; it runs the
        // SkySpace case to set up the HUD, the ship's body and the pools.
        ChangeSance(GameSance::SkySpace);
        AiRobot* robot = AiRobot::instance;
        if (!robot) return;
        robot->Open(1);
        std::vector<ChatStr> lines;
        lines.emplace_back("控制权交给你啦 ", 1.0f);
        // The controls appear before the robot starts talking, because Chat() is called after the
        // whole list is built.
        if (UIManger::instance) UIManger::instance->showHanleUI();
        lines.emplace_back("我们现在处在一个混沌的空间中", 2.0f);
        lines.emplace_back("我已经定位好信号源的位置", 2.0f);
        lines.emplace_back("请跟随地标前往", 2.0f);
        robot->showRandomEmjoy();
        robot->Chat(lines);
    });
}

// Starts a sector, the first as well as later ones, and nowMaveLV decides which path is taken. It
// is reached from the timer in start() and from StationWarpStarted.
void GameManger::StartNewGameScance() {
    hideJichang();
    continceGame();
    if (CameraManger::instance) CameraManger::instance->trackPlayer();
    PlayerManger* pm = PlayerManger::instance;
    if (pm && pm->player) pm->player->setEulerAngles({0, 0, 0});

    EnemyMaveManger* waves = EnemyMaveManger::instance;
    // By now the run is released and the camera follows the ship again, so without a wave director
    // the player can still fly.
    if (!waves) return;
    Log::write("当前的nowMave:", waves->nowMaveLV);
    const MaveType type = waves->getNowMaveType(waves->nowMaveLV);
    Log::write("当前的波次类型：", type == MaveType::Special ? "Special" : "Normal");
    if (UIManger::instance) {
        if (type == MaveType::Special)
            UIManger::instance->showBanner("采集区", 1);
        else
            UIManger::instance->showBanner(CommonUtils::bulingNum(waves->nowMaveLV + 1), 0);
        // nowMaveLV counts from 0 and the display from 1, so level 0 is shown as 1.
        UIManger::instance->updateXingQuView(waves->nowMaveLV + 1);
    }

    if (waves->nowMaveLV == 0) {
        // The first sector: the ship stays where the fly-in left it.
        waves->nowEnemyNum = 0;
        waves->killEnemyNum = 0;
        // Enemies still out of the pool are removed before startMave(), so the first wave begins
        // with zero counts and none left over.
        PoolManger::ClearAll(PoolType::emeny);
        Log::write("当前的nowMave22:", waves->nowMaveLV);
        waves->startMave(waves->nowMaveLV);
        return;
    }
    // Arrival after a warp: fly to the camera's height, then take a start point.
    if (!pm || !pm->player) return;
    Entity* cam = nullptr;
    if (CameraManger::instance) cam = &CameraManger::instance->entity();
    // Without a camera the target is the ship's present height. The tween then moves nothing, but
    // its completion still starts the wave.
    const float camY = cam ? cam->position().y : pm->player->position().y;
    Tweens::moveY(*pm->player, camY, 1.4f).onComplete([this] {
        // Fetched again, because a manager can have gone during the 1.4 seconds of flight.
        PlayerManger* ship = PlayerManger::instance;
        EnemyMaveManger* director = EnemyMaveManger::instance;
        if (!ship || !director) return;
        ship->closeJump();
        if (CameraManger::instance) CameraManger::instance->trackPlayer();
        Log::write("当前的波次111=", director->nowMaveLV);
        // Counters and old waves are cleared before startMave(). The level is read here as well,
        // at arrival, not when the flight began.
        director->nowEnemyNum = 0;
        director->killEnemyNum = 0;
        director->clearAllMave();
        if (JumpSystem::instance) JumpSystem::instance->isJumpSystem = false;
        // The ship is placed before the wave starts. With no start point it stays at the height it
        // flew to.
        if (Entity* p = getPlayerStartGamePoint()) ship->player->setPosition(p->position());
        director->startMave(director->nowMaveLV);
    });
}

// ---------------------------------------------------------------- scene modes

void GameManger::ChangeSance(GameSance) {
    // The case is chosen by the mode the run is in now, and each case ends in SkySpace.
    switch (nowGameSance) {
        case GameSance::SkySpace:
            if (EnemyMaveManger::instance) EnemyMaveManger::instance->isStopFlushMave = false;
            boardShip();
            if (UIManger::instance) UIManger::instance->ChangeSance(GameSance::SkySpace);
            SkySpaceScance();
            return;
        case GameSance::PlayerSpace:
            // Changed before the HUD and the pools are handled, so code that reads nowGameSance
            // during those calls already finds SkySpace.
            nowGameSance = GameSance::SkySpace;
            Log::write("当前的游戏场景在于：", gameSanceName(nowGameSance));
            boardShip();
            if (UIManger::instance) UIManger::instance->ChangeSance(GameSance::SkySpace);
            SkySpaceScance();
            return;
        // Leaving this mode needs only the camera; the astronaut, the tether, the ship's body and
        // the pools are not touched.
        case GameSance::View:
            nowGameSance = GameSance::SkySpace;
            Log::write("当前的游戏场景在于：", gameSanceName(nowGameSance));
            if (CameraManger::instance) CameraManger::instance->trackPlayer();
            return;
    }
}

// Works as a toggle: from flight it goes to the space walk, and from the other modes back to
// flight through the overload above.
void GameManger::ChangeSance() {
    if (nowGameSance == GameSance::SkySpace) {
        if (CameraManger::instance) CameraManger::instance->trackPlayer();
        nowGameSance = GameSance::PlayerSpace;
        Log::write("当前的游戏场景在于：", gameSanceName(nowGameSance));
        if (UIManger::instance) UIManger::instance->ChangeSance(GameSance::PlayerSpace);
        PlayerSpaceScance();
        return;
    }
    ChangeSance(nowGameSance);
}

void GameManger::boardShip() {
    // The astronaut and the tether are put away before the HUD brings the pilot back in.
    if (SpaceMan::instance) SpaceMan::instance->destroy();
    if (RopeManger::instance) RopeManger::instance->close();
}

// Undoes PlayerSpaceScance(): the HUD returns to flight, the ship's body moves freely again and
// the pooled objects of the walk are cleared.
void GameManger::SkySpaceScance() {
    if (UIManger::instance) UIManger::instance->changeSkyScane();
    setShipBodyDynamic(true);
    skyShipSpaceScance();
}

void GameManger::skyShipSpaceScance() {
    PoolManger::ClearAll(PoolType::caijiZhangai);
    PoolManger::ClearAll(PoolType::smallYunshi);
}

void GameManger::PlayerSpaceScance() {
    if (UIManger::instance) UIManger::instance->changeSpaceManScane();
    // Made static before the tweens start, so that forces and gravity do not work against them
    // while they move the ship.
    setShipBodyDynamic(false);
    PlayerManger* pm = PlayerManger::instance;
    if (pm && pm->player) {
        // At 0.001 seconds the ship is upright practically at once, before the slower move to the
        // parking point.
        Tweens::rotateZ(*pm->player, 0.0f, 0.001f);
        if (RopeManger::instance) RopeManger::instance->open();
        // OutSpaceShip() runs when this move ends, so spaceShipPoint has to be set for the
        // astronaut to come out.
        if (Entity* park = changeSpaceManSance.spaceShipPoint) {
            Tweens::localMove(*pm->player, park->position(), 0.8f).onComplete([this] {
                if (PlayerManger::instance) PlayerManger::instance->OutSpaceShip();
                // Read after OutSpaceShip(), 0.8 seconds after the walk was requested. If the
                // astronaut holds a signal item, it moves to the first signalMovePoint; without an
                // item or a point this step is left out.
                SpaceMan* man = SpaceMan::instance;
                if (man && man->signalItem.get() && !changeSpaceManSance.signalMovePoint.empty() &&
                    changeSpaceManSance.signalMovePoint[0])
                    Tweens::move(*man->signalItem.get(), changeSpaceManSance.signalMovePoint[0]->position(), 0.8f);
            });
        }
    }
    SpaceSance_CreateSmallYunshi(2);
}

void GameManger::SpaceSance_CreateSmallYunshi(int num) {
    // Indices 1 and 2 only: the first of the three points is never used.
    std::vector<int> picks;
    try {
        // A count that cannot be served throws std::invalid_argument. It is caught here, so the
        // rocks are missing but the run goes on.
        picks = RandomUtils::rangeNums(0, 3, num);
    } catch (const std::invalid_argument& e) {
        Log::write(e.what());
        return;
    }
    const auto* tpl = PoolManger::templateOf(PoolType::smallYunshi);
    for (int i : picks) {
        // An index without a configured point is skipped, so a short list gives fewer rocks.
        if (i < 0 || i >= static_cast<int>(changeSpaceManSance.smallYunshiPoints.size())) continue;
        const SmallYunshiPointInfo& info = changeSpaceManSance.smallYunshiPoints[static_cast<size_t>(i)];
        if (!info.point || !tpl) continue;
        Entity* rock = PoolManger::Release(tpl, info.point->position());
        if (!rock) continue;
        // The angle belongs to the point, not to the rock, and a reused rock may still carry the
        // angle of another point.
        if (auto* s = rock->getComponent<SmallYunshi>()) s->initRotateAngle = info.initRotateAngle;
    }
}

sd::Entity* GameManger::getPlayerStartGamePoint() {
    // random(0, count - 1): the holder can be drawn, the last descendant never is.
    const int count = static_cast<int>(playerStartGamePoints.size());
    if (count == 0) return nullptr;
    const int index = RandomUtils::random(0, count - 1);
    return playerStartGamePoints[static_cast<size_t>(index < 0 ? 0 : index)];
}

void GameManger::showJichang() {
    if (!jiChang) return;
    // Switched on before the tween, because hideJichang() leaves the pad inactive.
    jiChang->setActive(true);
    Tweens::moveY(*jiChang, -6.3f, 0.8f);
}

void GameManger::hideJichang() {
    if (!jiChang) return;
    // The callback keeps its own pointer to the pad and needs nothing from the controller. The pad
    // is switched off only when it has sunk to -10, so it is seen leaving.
    Entity* pad = jiChang;
    Tweens::moveY(*pad, -10.0f, 0.4f).onComplete([pad] { pad->setActive(false); });
}

void GameManger::returnPlayerAnim() {
    Log::write("重置玩家位置");
    // Tracking stops first, or the camera would drop together with the ship. StartNewGameScance()
    // turns it on again.
    if (CameraManger::instance) CameraManger::instance->closeTrackPlayer();
    PlayerManger* pm = PlayerManger::instance;
    if (!pm || !pm->player) return;
    Vec3 p = pm->player->position();
    // Relative to the present height, so a second call would lower the ship by another 11.
    p.y -= 11.0f;
    pm->player->setPosition(p);
}

// ---------------------------------------------------------------- tutorial

void GameManger::StartHelp() {
    // After this the tutorial waits for the terminal: TerminalFinished leads to StartGame() and
    // the fly-in.
    if (HelpPanel1) HelpPanel1->setActive(true);
    if (HelpPanel2) HelpPanel2->setActive(true);
    // The ship's terminal boots now, after the screen layout was confirmed.
    if (ConsoleManger::instance) ConsoleManger::instance->boot();
}

// Repeating this changes nothing, so several reports of zero enemies have the same effect as one.
void GameManger::removeHelpDangban() {
    if (helpDangban) helpDangban->setActive(false);
    if (helpJiantou) helpJiantou->setActive(true);
}

void GameManger::removeHelpDangban2() {
    if (helpDangban2) helpDangban2->setActive(false);
    if (helpJiantou2) helpJiantou2->setActive(true);
}

// Differs from endHelp() in more than its first letter: the player stays in the scene and is sent
// to the warp. No flag is set or saved here, so the tutorial still counts as unfinished until
// endHelp() runs.
void GameManger::EndHelp() {
    if (EntityConstant* refs = EntityConstant::instance) {
        refs->showJiaochengZuobiao();
        // The tutorial's signal point is no pool's: it leaves the field here, or the ship would
        // collect the delivered signal again on the way to the warp.
        if (refs->signalPointPostion) refs->signalPointPostion->setActive(false);
    }
    if (TipDialog::instance) TipDialog::instance->pop("根据坐标前往跃迁点", 1.0f, TipDialogType::SignalTip);
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->openHelpJumpSystem();
}

void GameManger::endHelp() {
    isEndHelp = true;
    GameData::Instance().isEndHelp = true;
    GameData::Instance().oneEndHelp = true;
    // Saved before the scene changes, because loadProfile() replaces the shared records with what
    // the files hold. Without the save, the next load would bring the tutorial back. Skipping the
    // tutorial takes this same path.
    SaveSystem::Instance().Save_Game_Data(GameData::Instance());
    sd::SceneManager::load(kHomeScene);
}

void GameManger::skipHelp() { endHelp(); }

// Goes home without setting or saving the tutorial flags, unlike endHelp().
void GameManger::backZhu() {
    Log::write("完成教程");
    sd::SceneManager::load(kHomeScene);
}

// ---------------------------------------------------------------- test spawns and relays

void GameManger::CreateOneYunshiHelp() {
    const auto* tpl = PoolManger::templateOf(PoolType::newYunshi);
    if (!tpl || !helpScance.yunshipostion1) return;
    const Vec3 base = helpScance.yunshipostion1->position();
    // With the point at (10, 5) the three objects stand at (11.8, 7), (11, 9.6) and (10, 5).
    for (Vec3 off : {Vec3{1.8f, 2.0f, 0}, Vec3{1.0f, 4.6f, 0}, Vec3{0, 0, 0}}) PoolManger::Release(tpl, base + off);
}

void GameManger::CreateOneEmeny() {
    const auto* tpl = PoolManger::templateOf(PoolType::emeny);
    if (!tpl) return;
    const Vec3 base = entity().position();
    // Places three despite the singular name: with the controller at (10, 5) they stand at (12,
    // 7), (11, 8) and (10, 5). The robot's check comes after the loop, when they are already out.
    for (Vec3 off : {Vec3{2, 2, 0}, Vec3{1, 3, 0}, Vec3{0, 0, 0}}) PoolManger::Release(tpl, base + off);
    if (AiRobot::instance) AiRobot::instance->CheckEmeny();
}

bool GameManger::redureHp(int i) {
    // Lowers this class's static HP, not PlayerManger's, before the HUD is refreshed. The result
    // is true whatever is left.
    HP -= static_cast<float>(i);
    if (UIManger::instance) UIManger::instance->UpdateHpShow(true, 1.0f);
    return true;
}

void GameManger::setShipBodyDynamic(bool dynamic) {
    // The ship's rigid body: dynamic while flying, static while parked for the space walk.
    PlayerManger* pm = PlayerManger::instance;
    if (!pm || !pm->player) return;
    // A ship without a rigid body is left as it is, and the mode change carries on.
    if (auto* body = pm->player->getComponent<sd::RigidBody>())
        body->setBodyType(dynamic ? sd::BodyType::Dynamic : sd::BodyType::Static);
}
