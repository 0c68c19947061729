#pragma once
// The game scene's run controller. At creation it loads the profile; on its first frame it
// applies the pre-run loadout and either flies the ship in and starts the current sector, or
// holds the game for the tutorial. It is the run's RunState (the hold flag every moving thing
// reads, the scene mode, the run timer and coins, the event channel): lower subsystems read
// that through RunState; this class sits at the top of game/ and orchestrates downward.
// Every way out of a run loads the home scene "新主界面".
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "game/flow/RunState.h"

namespace sd {
class EntityTemplate;
}

/// Tutorial spawn points.
struct HelpScance {
    sd::Entity* yunshipostion1 = nullptr;  // anchor of the tutorial meteorites
};

/// A small meteorite's spawn point and the heading it starts with.
struct SmallYunshiPointInfo {
    sd::Entity* point = nullptr;
    sd::Vec3 initRotateAngle{};
};

/// Points used when the space walk begins.
struct ChangeSpaceManSance {
    sd::Entity* spaceShipPoint = nullptr;        // where the ship parks
    std::vector<sd::Entity*> signalMovePoint;    // [0]: where the signal item goes
    std::vector<SmallYunshiPointInfo> smallYunshiPoints;  // three spawn points
    std::vector<sd::Entity*> zhangaiwuPoint;
};

class GameManger : public RunState {
public:
    /// Groups of pools (the order pools are set up in).
    enum class Obj_Type { emeny = 0, bullet = 1, resou = 2, effect = 3, patch = 4 };

    static GameManger* instance;
    /// A second hit-point counter, only touched by redureHp.
    static float HP;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- run flow
    void StartGame();
    void StartNewGameScance();
    /// The revival: the run is no longer over, goes on, full hit points, the waves cleared.
    void continceGameAD();
    void reStartGame();
    void ChangeSance(GameSance ignored);
    void ChangeSance();

    // --- tutorial
    void StartHelp();
    void removeHelpDangban();
    void removeHelpDangban2();
    void EndHelp();
    void endHelp();
    void skipHelp();
    void backZhu();
    /// Tutorial: the restriction is ready and explained (1 s after the second marker).
    void helpXianzhi();

    // --- scene routines
    void showJichang();
    void hideJichang();
    void returnPlayerAnim();
    sd::Entity* getPlayerStartGamePoint();
    void SkySpaceScance();
    void PlayerSpaceScance();
    void skyShipSpaceScance();
    void SpaceSance_CreateSmallYunshi(int num);
    void CreateOneEmeny();
    void CreateOneYunshiHelp();

    // --- relays kept for scene bindings
    bool redureHp(int i);
    bool AddHp() { return true; }

    // Fields (scene-set ones are filled by the scene builder).
    sd::Entity* HelpPanel1 = nullptr;
    sd::Entity* HelpPanel2 = nullptr;
    sd::Entity* jiChang = nullptr;
    sd::Entity* playerStartGamePoint = nullptr;
    std::vector<sd::Entity*> playerStartGamePoints;
    HelpScance helpScance;
    ChangeSpaceManSance changeSpaceManSance;
    sd::Entity* helpDangban = nullptr;
    sd::Entity* helpDangban2 = nullptr;
    sd::Entity* helpJiantou = nullptr;
    sd::Entity* helpJiantou2 = nullptr;

private:
    void setShipBodyDynamic(bool dynamic);
    /// What the run controller answers on the run's channel (the tutorial's markers and
    /// enemies, the HUD's tutorial buttons, the space walk's meteorites).
    void subscribeRunNews();
    void markerReached(const MarkerReached& e);
    void boardShip();

    std::vector<RunEventChannel::Subscription> news_;
};
