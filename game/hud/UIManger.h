#pragma once
// The HUD controller of the game scene: the one behaviour that draws the run's state on the
// screen (hit points, experience and level, kills against the sector's goal, sector number,
// coordinates, task plan, navigation arrow, the level-up buff cards) and owns the touch
// controls (joystick, fire and dash, fire-mode switch, restriction device, menu, skip
// tutorial). It lives on the HUD canvas; everything else reaches it through `instance`.
//
// When it runs: creation finds its parts and binds the buttons (the ship must already be
// created); the first frame loads the layout setting and shows the ship's hit points; every
// frame it writes the coordinate readout and places the navigation arrow. Everything else
// happens when another part of the game calls it. When the window loses focus or the app goes
// to the background, the run pauses as the menu button would.
//
// Units: screen and canvas pixels for the HUD, world units for the world, seconds for times.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/app/AppEvents.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameSance.h"
#include "game/flow/RunEventChannel.h"
#include "game/flow/RunEvents.h"
#include "game/hud/BorderEffectType.h"
#include "game/hud/HudControls.h"
#include "game/upgrades/BuffCardHost.h"

namespace sd {
class Animator;
}
namespace sd::ui {
class Button;
class CanvasScaler;
class Image;
class Scrollbar;
class Slider;
class Text;
}  // namespace sd::ui
class BuffCard;
class BackGroundView;
class DeadView;
class LayoutPanel;
class PauseView;
class ScanLine;
class ScreenBorder;
class SectorBanner;
class XianzhiDevice;

class UIManger : public sd::Behaviour, public BuffCardHost, public HudControls {
public:
    static UIManger* instance;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- hit points, experience, level, kills, sector
    /// Both bars to hp / maxHP (body over 0.23 s, buffer over 0.4 s) and the number re-shown.
    void UpdateHpShow(float hp) override;
    /// Both bars one unit (1 / the first frame's maxHP) below the body bar's fill at the call,
    /// whatever `f` is; the number re-shown.
    void UpdateHpShow(bool isReduce, float f);
    /// The experience bar grows by 1 / the ship's needUpExp (kept within 0..1).
    void AddPlayerLV(float f);
    void clearPlayerLVShow(float f);
    void updatePlayerLV(int playerLV);
    /// Writes the kills and refreshes the sector counters (num of guanQia_needKillNum).
    void fluashKillNum(int num);
    /// Does nothing.
    void fluashKillNum() {}
    void flush_Guanqia_kill(int killed, int needKill);
    void updateXingQuView(int num);

    // --- task plan and navigation
    /// Pops the task plan open, ticks task i (1..3; other values tick nothing), and closes it
    /// 1 s later.
    void UpdateTaskPlan(int i);
    void CloseTaskPlan();
    /// Points the arrow at `target` until CloseNavigation; a new target replaces the old one.
    void OpenNavigation(sd::Entity* target);
    void CloseNavigation();
    /// A screen point clamped to the screen's edge along the line from the centre: points on
    /// the screen come back unchanged, points beyond a corner come back as that corner.
    static sd::Vec2 CalculateIntersection(float x, float y, float width, float height);

    // --- buff view (the level-up cards)
    /// Holds the run and offers two freshly drawn cards. A call while the view is open is
    /// offered as soon as that view has closed.
    void showBufView();
    /// The same for a level the caller names (the ship's LevelReached).
    void showBufView(int level);
    /// A card was chosen: further taps are ignored and the other card closes.
    void clikBuffView(sd::Entity* card);
    /// The view closes and the run goes on (unless the pause view holds it).
    void hideBuffView();
    /// The run goes on (continceGame), unless the pause view is open: then closing the pause
    /// resumes it. What the cards and the buff view call to resume.
    void resumeUnlessPaused();
    // What the cards tell their view.
    bool cardChoiceTaken() const override { return isClickBuffCard; }
    void cardChosen(sd::Entity& card) override { clikBuffView(&card); }
    /// The install's end: the run goes on (unless paused).
    void cardInstalled() override { resumeUnlessPaused(); }
    void cardsReset() override { hideBuffView(); }
    /// True from showBufView until hideBuffView.
    bool buffViewOpen() const { return buffViewOpen_; }
    /// Level-ups waiting for the open view to close.
    int pendingBuffViews() const { return static_cast<int>(pendingLevels_.size()); }

    // --- controls and scene modes
    /// 0: manual fire (the fire button works); 1: automatic fire (the fire button is off).
    void changePlayerAttMode(int playerAttMode);
    void ChangeSance(GameSance gameSance);
    void changeSpaceManScane();
    void changeSkyScane();
    void showHanleUI() override;
    void hideHandleUI() override;
    /// The menu button: pause, or resume when paused (nothing once the run is over).
    void onMenuButton();
    /// Focus lost / app in the background: pauses like the menu button unless the run is over
    /// or already paused. Regaining focus leaves the pause to the player.
    void pauseForFocusLoss();

    // --- overlays used by the controller (pause view, outof view, player body, layout)
    void showStopView();
    void hideStopView();
    void hideStopViewActive();
    void nowHideStopView() {}
    void showOutofView();
    void hideOutofView() override;
    void showScreenBackgroundBreak(int type) override;
    void hideScreenBackgroundBreak() override;
    void closePlayerBody() override;
    void openPlayerBody() override;
    void showClear() override;
    void hideClear();
    void showLayoutPanel();
    void hideLayoutPanel() override;
    void loadLayout();
    void layoutXiaoZhun();
    void onLayoutFinish();
    void showSkipHelpButton();
    void showXianzhiButton();
    void hideXianzhiButton() override;

    // --- the overlays (each in its own class; these operations drive them)
    void showBanner(const std::string& content, int type);
    void hideBanner();
    void ScreenBorderEffect(BorderEffectType borderEffectType);
    /// The ship is dead: the run is held and over; a second of jam, then the dead view.
    void showDeadView();
    /// The revival: the run is no longer over and the controls come back.
    void hideDeadView() override;
    void jamEffect();
    void hideJamEffect();
    void showWaiBianKuang() override;
    void hideWaiBianKuang() override;
    /// The restriction device ends: the camera follows the ship again, the charge restarts.
    void closeXianzhi();
    void showHelpJiaocheng();
    void showHelpJiaocheng2();
    void hideHelpJiaocheng() override;
    void hideHelpJiaocheng2() override;
    /// The run goes on (the tutorial's device press, by name 1.7 s later).
    void closeHelpScance();
    void changeBackGround(int type);
    void scaleBackGround();
    void StartScanLine();
    /// True while a scan runs (a second signal point is ignored meanwhile).
    bool isScanLineing() const;
    /// The restriction device button.
    void onXianzhiButton();
    void ChatBodyOpen();

    // --- references set by the scene builder
    sd::Entity* player = nullptr;
    sd::ui::Text* zuobiao = nullptr;
    sd::Entity* HPshow = nullptr;
    sd::ui::Text* killNumText = nullptr;
    sd::ui::Text* guanQia_kill = nullptr;
    sd::ui::Text* guanQia_needKill = nullptr;
    sd::ui::Text* playerLvText = nullptr;
    sd::ui::Scrollbar* LvbarView = nullptr;
    sd::ui::Text* xingquText = nullptr;
    sd::Entity* topTaskView = nullptr;
    sd::Entity* navigationSign = nullptr;
    sd::Entity* buffView = nullptr;
    sd::ui::Text* buffViewText = nullptr;
    sd::ui::Button* attButton = nullptr;
    sd::ui::Button* missButton = nullptr;
    sd::ui::Button* att_dianshe_button = nullptr;
    sd::ui::Button* att_auto_button = nullptr;
    std::array<sd::Sprite, 2> attSprites;  // fire button icon: [0] manual, [1] automatic
    sd::ui::Button* xianzhiButton = nullptr;
    sd::ui::Image* xianzhiButtonImage = nullptr;
    std::array<sd::Sprite, 2> xianzhiSprites;  // [0] not ready, [1] ready
    sd::ui::Button* skipHelpButton = nullptr;
    sd::ui::Button* menuButton = nullptr;
    sd::ui::Button* layoutFinishButton = nullptr;
    sd::ui::Slider* layoutSlider = nullptr;
    sd::Entity* layoutPanel = nullptr;
    sd::Entity* playerSanceUI = nullptr;
    sd::Entity* skySanceUI = nullptr;
    sd::Entity* spaceManScanceCollder = nullptr;
    sd::Entity* bianKuang = nullptr;
    sd::Entity* chatBody = nullptr;
    sd::Entity* stopView = nullptr;
    sd::Entity* screenBackground_break = nullptr;
    sd::Animator* playerBody = nullptr;
    sd::Entity* rightIcon = nullptr;
    sd::ui::Text* jiaocheng_button1 = nullptr;
    sd::ui::Text* jiaocheng_button2 = nullptr;
    sd::ui::Text* jiaocheng_button3 = nullptr;

    // --- found at creation
    sd::ui::CanvasScaler* canvasScaler = nullptr;
    sd::Entity* buffCard1 = nullptr;
    sd::Entity* buffCard2 = nullptr;
    BuffCard* buffCardA = nullptr;
    BuffCard* buffCardB = nullptr;
    sd::ui::Image* navigationSignImage = nullptr;
    sd::Animator* stopViewAnim = nullptr;
    sd::Entity* HpshowHuanChong = nullptr;  // buffer bar
    sd::Entity* HpshowBody = nullptr;       // body bar
    sd::ui::Text* HpText = nullptr;
    sd::Entity* fixedJoystick = nullptr;
    sd::Animator* chatBodyAnimator = nullptr;

    // --- run state
    int guanQia_needKillNum = 0;
    float unitReduceHp = 0.1f;
    bool isNav = false;
    sd::EntityRef targetNav;  // for the target's flight: a target put away is no target
    sd::Vec3 targetNavPosion{};  // the target's last screen position (pixels, depth)
    sd::Entity* task1 = nullptr;
    sd::Entity* task2 = nullptr;
    sd::Entity* task3 = nullptr;
    bool isClickBuffCard = false;
    bool isStopView = false;
    bool isXianzhi = false;
    bool xianzhiOn() const override { return isXianzhi; }
    void setXianzhiOn(bool on) override { isXianzhi = on; }
    bool pauseOpen() const override { return isStopView; }

    // --- the overlays' own behaviours (set by the scene builder)
    SectorBanner* sectorBanner = nullptr;
    ScanLine* scanLine = nullptr;
    ScreenBorder* screenBorder = nullptr;
    DeadView* deadView = nullptr;
    PauseView* pauseView = nullptr;
    BackGroundView* backGroundView = nullptr;
    XianzhiDevice* xianzhiDevice = nullptr;
    LayoutPanel* layoutPanelView = nullptr;
    sd::Entity* helpSance = nullptr;
    sd::Entity* helpSance2 = nullptr;

    // --- what the HUD keeps
    bool handleShown = true;  // the touch controls are shown
    GameSance sance = GameSance::SkySpace;
    int xingQu = 0;

    /// Camera sizes (half heights, world units) of the flight, the space walk and the outof view.
    static constexpr float kSkyCameraSize = 9.834635f;
    static constexpr float kSpaceCameraSize = 6.56f;
    static constexpr float kOutofCameraSize = 10.8f;

private:
    void bindButtons();
    void openBuffView(int level);
    void placeNavigation();
    /// The HP number's shrink, re-write and pop.
    void popHpNumber();
    void tweenBars(float fill);
    void tweenCamera(float size, float seconds);

    sd::AppEvents::Subscription appEvents_;
    /// The HUD listens to the run: it draws the status records the events carry.
    void subscribeRunNews();
    void showShipStatus(const ShipStatus& s);

    std::vector<RunEventChannel::Subscription> news_;
    ShipStatus shipStatus_;
    sd::Tween bodyTween_, bufferTween_;
    bool buffViewOpen_ = false;
    std::deque<int> pendingLevels_;  // levels whose offer waits for the open one
    // Whether closing the pause view releases the run: only when the pause itself held it.
    bool pauseReleasesRun_ = false;
};
