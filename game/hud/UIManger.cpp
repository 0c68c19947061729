/*
 * Runs the in-game HUD: news of the run becomes bars, numbers, buttons and overlays, and presses
 * become calls on the ship and the run. awake wires the scene parts, the button handlers and the
 * subscriptions, start fills in the layout and the first hit points, and update reads the keys and
 * moves the navigation sign. The pause and the buff view both hold the run, so isStopView,
 * pauseReleasesRun_ and buffViewOpen_ decide together which of them may release it. Hit points
 * pass through showShipStatus, which stores the record that delayed tweens read later.
 */
#include "game/hud/UIManger.h"

#include "game/flow/EntityConstant.h"
#include "game/hud/BackGroundView.h"
#include "game/hud/DeadView.h"
#include "game/hud/LayoutPanel.h"
#include "game/hud/NavigationSign.h"
#include "game/hud/PauseView.h"
#include "game/hud/ScanLine.h"
#include "game/hud/ScreenBorder.h"
#include "game/hud/SectorBanner.h"
#include "game/hud/XianzhiDevice.h"
#include "game/hud/TipDialog.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/hud/NumberText.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/AudioManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/KillButton.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffCard.h"

using sd::Color;
using sd::Ease;
using sd::Entity;
using sd::Tweens;
using sd::Vec2;
using sd::Vec3;

UIManger* UIManger::instance = nullptr;

namespace {

// Null in gives null out, so it can be chained on a child that may not exist.
sd::ui::Image* imageOf(Entity* e) {
    return e ? e->getComponent<sd::ui::Image>() : nullptr;
}

// The tween works on g through a captured reference in later frames, so g must live as long as the
// tween runs.
sd::Tween fade(sd::ui::Graphic& g, float alpha, float seconds) {
    return Tweens::to(
        g.entity(), [&g] { return g.color().a; }, [&g](float a) { g.setAlpha(a); }, alpha, seconds);
}

// Same lifetime rule as fade. The target is a share of the bar, such as 0.75, not a number of
// points.
sd::Tween fill(sd::ui::Image& img, float to, float seconds) {
    return Tweens::to(
        img.entity(), [&img] { return img.fillAmount(); },
        [&img](float f) { img.setFillAmount(f); }, to, seconds);
}

// Both overloads ignore null, so optional scene parts need no check at the call.
void setActive(Entity* e, bool on) {
    if (e) e->setActive(on);
}

// Switches the whole entity of the component, children included, not just the component itself.
void setActive(sd::Component* c, bool on) {
    if (c) c->entity().setActive(on);
}

// The HUD's subscriptions, all at the HUD's rank.
template <class E, class F>
void listen(std::vector<RunEventChannel::Subscription>& subs, F handler) {
    // E cannot be deduced from a lambda, so each caller names it. The subscription goes into the
    // vector because onDestroy drops them all together.
    subs.push_back(RunState::events().subscribe<E>(RunListener::Hud,
                                                   std::function<void(const E&)>(std::move(handler))));
}

// Button look: its own image and the text of its child 0.
void paintButton(sd::ui::Button* b, Color image, Color text) {
    // Each part is optional: a button without an image, a child or a text is painted as far as it
    // goes.
    if (!b) return;
    if (auto* img = b->entity().getComponent<sd::ui::Image>()) img->setColor(image);
    if (Entity* label = b->entity().child(0))
        if (auto* t = label->getComponent<sd::ui::Text>()) t->setColor(text);
}

}  // namespace

// ---------------------------------------------------------------- creation and frames

void UIManger::awake() {
    canvasScaler = entity().getComponent<sd::ui::CanvasScaler>();
    setActive(bianKuang, true);

    // The cards are found by position, so the first two children of buffView must stay the two
    // cards.
    if (buffView) {
        buffCard1 = buffView->child(0);
        buffCard2 = buffView->child(1);
    }
    buffCardA = buffCard1 ? buffCard1->getComponent<BuffCard>() : nullptr;
    buffCardB = buffCard2 ? buffCard2->getComponent<BuffCard>() : nullptr;
    // The cards get their way back to this HUD here, before any buff view can open and call
    // startGetCard.
    if (buffCardA) buffCardA->host = this;
    if (buffCardB) buffCardB->host = this;
    navigationSignImage = imageOf(navigationSign);
    stopViewAnim = stopView ? stopView->getComponent<sd::Animator>() : nullptr;
    // The order of the children matters: 1 is the lagging buffer bar, 2 the body bar, whose own
    // child 0 carries the number.
    if (HPshow) {
        HpshowHuanChong = HPshow->child(1);
        HpshowBody = HPshow->child(2);
    }
    if (HpshowBody && HpshowBody->child(0))
        HpText = HpshowBody->child(0)->getComponent<sd::ui::Text>();
    // The ship has to be registered before this runs. Without it the joystick, the refill of hit
    // points and the first status are all skipped.
    PlayerManger* ship = PlayerManger::instance;
    if (ship && ship->fixedJoystick) fixedJoystick = &ship->fixedJoystick->entity();

    instance = this;
    current_ = this;
    chatBodyAnimator = chatBody ? chatBody->getComponent<sd::Animator>() : nullptr;
    // The run begins with full hit points, whatever value the ship held before.
    if (ship) ship->HP = ship->maxHP;
    bindButtons();

    // Taken after the refill above, so the first record is not older than the hit points start
    // will show.
    if (ship) shipStatus_ = ship->status();
    subscribeRunNews();

    // Losing focus and going to the background can arrive one after the other; pauseForFocusLoss
    // ignores the second because the pause is already open.
    appEvents_ = sd::AppEvents::subscribe([this](const sd::AppEvent& e) {
        if (e.type == sd::AppEventType::FocusLost ||
            e.type == sd::AppEventType::WillEnterBackground)
            pauseForFocusLoss();
    });
}

// Every handler here captures this, so the subscriptions must be gone before the HUD is.
void UIManger::subscribeRunNews() {
    // The run's hold hides the touch controls, its release brings them back.
    listen<RunHeld>(news_, [this](const RunHeld&) { hideHandleUI(); });
    listen<RunReleased>(news_, [this](const RunReleased&) { showHanleUI(); });
    // The ship.
    listen<ShipHurt>(news_, [this](const ShipHurt& e) {
        // A hit the shield took changes neither the border nor the bars.
        if (e.shielded) return;
        ScreenBorderEffect(BorderEffectType::Red);
        showShipStatus(e.status);
    });
    listen<ShipHealed>(news_, [this](const ShipHealed& e) { showShipStatus(e.status); });
    listen<ShipDestroyed>(news_, [this](const ShipDestroyed&) { showDeadView(); });
    listen<ExperienceGained>(news_, [this](const ExperienceGained& e) {
        // Experience news replaces the whole record too, so a hit point number still waiting in
        // popHpNumber shows the newest value.
        shipStatus_ = e.status;
        // The cast forces a float division: 30 of 120 points give a size of 0.25. With nothing
        // needed for the next level the bar stays as it is.
        if (LvbarView && e.status.needUpExp > 0)
            LvbarView->setSize(static_cast<float>(e.status.exp) / e.status.needUpExp);
    });
    listen<LevelReached>(news_, [this](const LevelReached& e) {
        shipStatus_ = e.status;
        // When a buff view is already open the offer only joins the queue, but the bar and the
        // level number below still change at once.
        showBufView(e.level);
        clearPlayerLVShow(1);
        updatePlayerLV(e.level);
    });
    listen<ShipBumped>(news_, [this](const ShipBumped&) { ScreenBorderEffect(BorderEffectType::Sharke); });
    listen<RestrictionCharged>(news_, [this](const RestrictionCharged&) { showXianzhiButton(); });
    listen<RestrictionEnded>(news_, [this](const RestrictionEnded&) {
        // The device's end resets three things together: the button goes back to not ready, the
        // outer border returns and the device's own view closes.
        hideXianzhiButton();
        showWaiBianKuang();
        closeXianzhi();
    });
    // The enemies and the waves.
    listen<EnemyDying>(news_, [this](const EnemyDying& e) {
        if (e.helpBoss) showHelpJiaocheng2();
    });
    listen<SectorStarted>(news_, [this](const SectorStarted& e) {
        // True for levels 3, 6, 9 and so on; the other sectors keep the background they have.
        if (e.lv % 3 == 0) changeBackGround(0);
        // A new sector starts its count at 0 without waiting for the first kill.
        flush_Guanqia_kill(0, e.needKill);
        guanQia_needKillNum = e.needKill;
        CloseNavigation();
    });
    listen<KillsCounted>(news_, [this](const KillsCounted& e) {
        // Must be stored before the next call, because fluashKillNum takes the needed number from
        // this field.
        guanQia_needKillNum = e.needKill;
        fluashKillNum(e.killed);
    });
    listen<WaypointSet>(news_, [this](const WaypointSet& e) {
        // The event carries a reference to the target, which may be gone by now; then the old
        // navigation stays untouched.
        if (Entity* target = e.target.get()) OpenNavigation(target);
    });
    // What the robot reports: docking puts the controls away and ticks task 1, the tutorial's
    // warp ends the run.
    listen<DockingFinished>(news_, [this](const DockingFinished&) { hideHandleUI(); });
    listen<StationOpened>(news_, [this](const StationOpened&) { UpdateTaskPlan(1); });
    listen<TutorialRunOver>(news_, [this](const TutorialRunOver&) { showDeadView(); });
    // The boss's page has nothing more to say once the ship is locked on the tutorial's warp.
    listen<WarpLocked>(news_, [this](const WarpLocked&) { hideHelpJiaocheng2(); });
    // The consoles: a page or the station's console puts the controls away, its close brings
    // them back; a start button offers the way out.
    listen<ConsoleOpened>(news_, [this](const ConsoleOpened&) { hideHandleUI(); });
    listen<ConsoleClosed>(news_, [this](const ConsoleClosed&) { showHanleUI(); });
    listen<StartButtonPressed>(news_, [this](const StartButtonPressed&) { showSkipHelpButton(); });
}

void UIManger::showShipStatus(const ShipStatus& status) {
    // The bars and the number show the record, whatever hits came in the same frame.
    shipStatus_ = status;
    // The record has to be stored first: the number's callback reads shipStatus_ only after the
    // shrink, 0.2 s from now.
    popHpNumber();
    // The bars take a share: 90 of 120 hit points give 0.75. A maximum of 0 empties them instead
    // of being divided by.
    tweenBars(status.maxHP != 0 ? status.hp / status.maxHP : 0.0f);
}

void UIManger::bindButtons() {
    if (xianzhiButton) xianzhiButton->onClick().addListener([this] { onXianzhiButton(); });
    // This handler needs nothing from the HUD, so it captures nothing; it works on the saved data
    // and the event channel.
    if (skipHelpButton) {
        skipHelpButton->onClick().addListener([] {
            // A box for the skipped tutorial; the run controller ends the tutorial.
            GameData::Instance().boxNum += 1;
            // Saved before the event goes out, so the box is on record whatever the listeners do
            // next.
            SaveSystem::Instance().Save_Game_Data(GameData::Instance());
            RunState::events().publish(SkipTutorialPressed{});
        });
    }
    if (att_dianshe_button) {
        att_dianshe_button->onClick().addListener([this] {
            // The two mode buttons act as a pair: the chosen one turns white with black text, the
            // other black with white text, so both are painted on each press.
            paintButton(att_dianshe_button, Color::white(), Color::black());
            paintButton(att_auto_button, Color::black(), Color::white());
            changePlayerAttMode(0);
        });
    }
    if (att_auto_button) {
        att_auto_button->onClick().addListener([this] {
            paintButton(att_auto_button, Color::white(), Color::black());
            paintButton(att_dianshe_button, Color::black(), Color::white());
            // Mode 1 is automatic fire and mode 0 fire by the button, as changePlayerAttMode reads
            // them.
            changePlayerAttMode(1);
        });
    }
    if (missButton) {
        missButton->onClick().addListener([] {
            // The ship is looked up at the press, not when the button is bound, so a ship that
            // came or went since is handled.
            if (PlayerManger::instance) PlayerManger::instance->Miss();
        });
    }
    if (menuButton) menuButton->onClick().addListener([this] { onMenuButton(); });
    if (layoutFinishButton) layoutFinishButton->onClick().addListener([this] { onLayoutFinish(); });
}

void UIManger::onDestroy() {
    // The handlers hold this, so both kinds of subscription are dropped before anything else.
    appEvents_.reset();
    news_.clear();
    // Cleared only while it still points here; a HUD that woke later and took the place keeps it.
    if (instance == this) instance = nullptr;
    if (current_ == this) current_ = nullptr;
}

void UIManger::start() {
    // Once the tutorial is recorded as finished there is nothing left to skip.
    if (GameData::Instance().isEndHelp) setActive(skipHelpButton, false);
    loadLayout();
    if (PlayerManger* ship = PlayerManger::instance) {
        // Brings the bars and the number to the ship's value through the same path as a later hit.
        UpdateHpShow(ship->HP);
        // The share of the bar one hit point is worth: a maximum of 100 gives 0.01.
        unitReduceHp = ship->maxHP != 0 ? 1.0f / ship->maxHP : 0.0f;
    }
}

void UIManger::update() {
    // While the pause view is open the run stays held, even when something else released it
    // meanwhile; closing the pause then lets it go on.
    RunState* game = RunState::current();
    if (isStopView && game && !game->isStopGame) {
        // The pause may have opened over a run someone else held, with this flag false. That hold
        // has just been released, so the pause is now the one that must let the run go.
        pauseReleasesRun_ = true;
        game->stopGame();
    }
    // Esc (the gamepad's Start or Back) is the menu button on a desktop: it opens and closes
    // the pause view wherever the menu button is shown.
    // On a data page of the tutorial's terminal Esc is the page's way back (TerminalFocus).
    const bool terminalBack = !isStopView && ConsoleManger::instance && ConsoleManger::instance->offersBack();
    // Only Escape gives way to the terminal's page; the gamepad buttons open the pause even there.
    const bool menuKey = (sd::Input::getKeyDown(sd::Key::Escape) && !terminalBack) ||
                         sd::Input::gamepadButtonDown(sd::Input::kPadStart) ||
                         sd::Input::gamepadButtonDown(sd::Input::kPadBack);
    // The key does nothing while the button or any parent of it is hidden, so hiding the menu
    // button also blocks the pause from the keyboard.
    if (menuKey && menuButton && menuButton->entity().activeInHierarchy()) {
        // Over the pause, the layout panel closes first (keeping what it shows); Esc again
        // closes the pause.
        if (isStopView && layoutPanel && layoutPanel->activeInHierarchy() && layoutPanelView)
            layoutPanelView->onLayoutFinish();
        else
            onMenuButton();
    }
    // L (or the gamepad's Y) is the restriction device's button on a desktop: a player without
    // a touch screen or a mouse must be able to press it (the tutorial holds until it is).
    if ((sd::Input::getKeyDown(sd::Key::L) || sd::Input::gamepadButtonDown(3)) && !isStopView && xianzhiButton &&
        xianzhiButton->entity().activeInHierarchy())
        xianzhiButton->press();
    if (zuobiao && player) {
        const Vec3 p = player->position();
        zuobiao->setText("x:" + NumberText::oneDecimal(p.x) + "  y:" + NumberText::oneDecimal(p.y));
    }
    // Placed anew each frame, since both the target and the camera can move.
    if (isNav) placeNavigation();
    // The pointer fades with the sign.
    if (navigationSign && navigationSignImage)
        if (auto* pointer = imageOf(navigationSign->child(0)))
            pointer->setAlpha(navigationSignImage->color().a);
}

// ---------------------------------------------------------------- hit points and level

void UIManger::popHpNumber() {
    // Shrinks the number to nothing, swaps the text while it cannot be seen and lets it grow back,
    // in 0.35 s altogether.
    if (!HpText) return;
    Entity& number = HpText->entity();
    sd::ui::Text* text = HpText;
    // Ends what is left of the last hit's sequence, so two of them never pull at the scale
    // together.
    Tweens::killAll(number);
    sd::Sequence s = Tweens::sequence(number);
    s.append(Tweens::scale(number, 0.0f, 0.2f));
    // The value is read when the callback runs, not when the sequence is built.
    s.appendCallback([this, text] { text->setText(NumberText::shortest(shipStatus_.hp)); });
    s.append(fade(*text, 1.0f, 0.1f));
    // Joined, so the growth runs alongside the fade and not after it.
    s.join(Tweens::scale(number, 0.375f, 0.1f));
    // The number overshoots to 0.375 and settles at 0.365, its resting scale.
    s.append(Tweens::scale(number, 0.365f, 0.05f));
}

void UIManger::tweenBars(float to) {
    // Both running fills are stopped first; otherwise an older target would go on writing to the
    // bar against the new one.
    bodyTween_.kill();
    bufferTween_.kill();
    if (auto* body = imageOf(HpshowBody)) bodyTween_ = fill(*body, to, 0.23f);
    // The buffer lags behind the body.
    if (auto* buffer = imageOf(HpshowHuanChong)) bufferTween_ = fill(*buffer, to, 0.4f);
}

void UIManger::UpdateHpShow(float hp) {
    // Only the hit points are replaced: the maximum and the rest come from the ship, or from the
    // last record when there is no ship.
    ShipStatus s = PlayerManger::instance ? PlayerManger::instance->status() : shipStatus_;
    s.hp = hp;
    showShipStatus(s);
}

void UIManger::UpdateHpShow(bool, float) {
    // The ship's record, not one unit below the bar: two hits in one frame lower it twice.
    if (PlayerManger::instance) showShipStatus(PlayerManger::instance->status());
}

void UIManger::AddPlayerLV(float) {
    PlayerManger* ship = PlayerManger::instance;
    // A need of 0 would divide by zero below.
    if (!LvbarView || !ship || ship->needUpExp == 0) return;
    // One call is one point, whatever argument was passed: with 20 points needed the bar grows by
    // 0.05.
    LvbarView->setSize(LvbarView->size() + 1.0f / ship->needUpExp);
}

void UIManger::clearPlayerLVShow(float) {
    // Empties the bar at once; the argument is not used.
    if (LvbarView) LvbarView->setSize(0);
}

void UIManger::updatePlayerLV(int playerLV) {
    if (playerLvText) playerLvText->setText(std::to_string(playerLV));
}

void UIManger::fluashKillNum(int num) {
    if (killNumText) killNumText->setText(std::to_string(num));
    // The kills appear in two places, the total text and the sector's pair, and the needed number
    // is the one last stored by the sector or count news.
    flush_Guanqia_kill(num, guanQia_needKillNum);
}

void UIManger::flush_Guanqia_kill(int killed, int needKill) {
    if (guanQia_kill) guanQia_kill->setText(std::to_string(killed));
    if (guanQia_needKill) guanQia_needKill->setText(std::to_string(needKill));
}

void UIManger::updateXingQuView(int num) {
    xingQu = num;
    if (xingquText) xingquText->setText(std::to_string(num));
}

// ---------------------------------------------------------------- task plan and navigation

void UIManger::UpdateTaskPlan(int i) {
    if (!topTaskView) return;
    // A row's tick is its child 0; a missing row gives null, which the code below accepts.
    auto mark = [this](int k) -> Entity* {
        Entity* row = topTaskView->child(k);
        return row ? row->child(0) : nullptr;
    };
    task1 = mark(0);
    task2 = mark(1);
    task3 = mark(2);
    // The steps are chained: the panel grows for 0.6 s, and only then does the tick appear and the
    // closing timer start.
    Tweens::scale(*topTaskView, {13, 13, 0}, 0.6f).setEase(Ease::OutFlash).onComplete([this, i] {
        // Any i other than 1 to 3 picks no tick; the panel still opens and closes.
        Entity* tick = i == 1 ? task1 : i == 2 ? task2 : i == 3 ? task3 : nullptr;
        if (tick) Tweens::scale(*tick, {0.4438767f, 0.4438767f, 0}, 0.5f).setEase(Ease::InOutBack);
        // The second is counted from the moment the panel is open, so the tick's 0.5 s fit inside
        // it.
        invoke("CloseTaskPlan", 1.0f, [this] { CloseTaskPlan(); });
    });
}

void UIManger::CloseTaskPlan() {
    if (topTaskView) Tweens::scale(*topTaskView, 0.0f, 0.1f).setEase(Ease::OutFlash);
}

void UIManger::OpenNavigation(Entity* target) {
    // Held as a reference, not a bare pointer, so placeNavigation can notice that the target is
    // gone.
    targetNav = sd::EntityRef::forFlight(target);
    if (target) targetNavPosion = target->position();
    // Set even for a null target; placeNavigation then returns early and the sign stays where it
    // was.
    isNav = true;
    // The pointer on the sign needs no fade of its own, because update copies this image's alpha
    // to it.
    if (navigationSignImage) fade(*navigationSignImage, 1.0f, 0.03f);
    sd::Log::write("开启导航");
    sd::Log::write("当前的导航点为：", target ? target->name() : std::string());
}

void UIManger::CloseNavigation() {
    isNav = false;
    targetNav = {};
    if (navigationSignImage) navigationSignImage->setColor(Color(1, 1, 1, 0));
    sd::Log::write("取消导航");
}

Vec2 UIManger::CalculateIntersection(float x, float y, float w, float h) {
    return NavigationSign::edgePoint(x, y, w, h);
}

void UIManger::placeNavigation() {
    sd::Camera* cam = sd::Camera::main();
    Entity* target = targetNav.get();
    // With any of the three missing the sign keeps its last place for this frame.
    if (!navigationSign || !target || !cam) return;
    // From here the field holds screen coordinates, whereas OpenNavigation stores the target's
    // world position in it.
    targetNavPosion = cam->worldToScreen(target->position());
    auto* canvas = entity().getComponent<sd::ui::Canvas>();
    // Without a canvas the screen pixels are used unscaled.
    NavigationSign::place(*navigationSign, targetNavPosion, canvas ? canvas->scaleFactor() : 1.0f);
}

// ---------------------------------------------------------------- buff view

void UIManger::showBufView() {
    PlayerManger* ship = PlayerManger::instance;
    // The level after the ship's current one.
    showBufView((ship ? ship->playerLV : 0) + 1);
}

void UIManger::showBufView(int level) {
    // Two levels gained at once show one after the other: the first opens the view, the second
    // waits in pendingLevels_.
    if (buffViewOpen_) {
        pendingLevels_.push_back(level);  // offered when this one closes
        return;
    }
    openBuffView(level);
}

void UIManger::openBuffView(int level) {
    // Set before anything else, so a level reported while the view is still unfolding is queued.
    buffViewOpen_ = true;
    PlayerManger* ship = PlayerManger::instance;
    // Paired with ContinerEmenyTimer in hideBuffView; the two must stay balanced.
    if (ship) ship->StopEmenyTimer();
    showOutofView();
    closePlayerBody();
    // The robot explains the choice only as long as the tutorial is not recorded as finished.
    if (!GameData::Instance().isEndHelp && AiRobot::instance)
        AiRobot::instance->Chat(
            {ChatStr("现在你可以选择一个技能", 1.5f, 1.0f), ChatStr("进行提升", 0.78f, 1.0f)});
    if (RunState::current()) RunState::current()->stopGame();
    if (!buffView) return;
    buffView->setActive(true);
    if (buffViewText) buffViewText->setText("等级提升 >>> " + std::to_string(level));
    Vec3 sc = buffView->localScale();
    sc.x = 0;  // the view opens from a sliver
    buffView->setLocalScale(sc);
    // The cards are switched on and dealt only after the view has reached its full width, so they
    // do not appear inside the sliver.
    Tweens::scaleX(*buffView, 1.3801f, 0.25f).setEase(Ease::InOutExpo).onComplete([this] {
        if (auto* anim = buffView->getComponent<sd::Animator>()) anim->setEnabled(true);
        setActive(buffCard1, true);
        if (buffCardA) buffCardA->startGetCard();
        setActive(buffCard2, true);
        if (buffCardB) buffCardB->startGetCard();
    });
}

void UIManger::clikBuffView(Entity* card) {
    // Stays true until hideBuffView clears it, which marks the time between the choice and the
    // closing.
    isClickBuffCard = true;
    // Whatever is not the first card counts as the second, so the caller must pass one of the two.
    Entity* other = card == buffCard1 ? buffCard2 : buffCard1;
    if (other)
        if (auto* anim = other->getComponent<sd::Animator>()) anim->setBool("close", true);
}

void UIManger::hideBuffView() {
    if (PlayerManger::instance) PlayerManger::instance->ContinerEmenyTimer();
    // Goes through the pause check: closing the cards must not start the run behind an open pause
    // view.
    resumeUnlessPaused();
    // Under an open pause the wide, dimmed view is still needed; hideStopViewActive then removes
    // it when the pause closes.
    if (!isStopView) hideOutofView();
    setActive(buffView, false);
    openPlayerBody();
    isClickBuffCard = false;
    buffViewOpen_ = false;
    if (!pendingLevels_.empty() && !isInvoking("showBufView")) {
        // The cards call this twice while resetting; the next offer opens after they are done.
        invoke("showBufView", 0.0f, [this] {
            // Checked again because the call is delayed: the queue may have been emptied or
            // another view opened in between.
            if (pendingLevels_.empty() || buffViewOpen_) return;
            // The oldest level first, and one per closing; the rest wait for the next
            // hideBuffView.
            const int level = pendingLevels_.front();
            pendingLevels_.pop_front();
            openBuffView(level);
        });
    }
}

void UIManger::resumeUnlessPaused() {
    if (isStopView) {
        pauseReleasesRun_ = true;  // the pause now holds the run alone
        return;
    }
    if (RunState::current()) RunState::current()->continceGame();
}

// ---------------------------------------------------------------- controls and scene modes

void UIManger::changePlayerAttMode(int mode) {
    PlayerManger* ship = PlayerManger::instance;
    // Every mode other than 1 counts as fire by the button.
    const bool automatic = mode == 1;
    if (attButton) {
        attButton->setInteractable(!automatic);
        if (auto* img = attButton->entity().getComponent<sd::ui::Image>())
            img->setColor(automatic ? Color(0.5f, 0.5f, 0.5f, 1) : Color::white());
        if (auto* icon = imageOf(attButton->entity().child(0)))
            icon->setSprite(attSprites[automatic ? 1 : 0]);
        // A disabled fire button does not fire (automatic fire needs no presses).
        if (auto* press = attButton->entity().getComponent<KillButton>())
            press->setEnabled(!automatic);
    }
    // The button's look is already right by now, even with no ship to switch over.
    if (!ship) return;
    if (automatic)
        ship->openAutoBullet();
    else
        ship->closeAutoBullet();
}

void UIManger::tweenCamera(float size, float seconds) {
    sd::Camera* cam = sd::Camera::main();
    if (!cam) return;
    Tweens::to(
        cam->entity(), [cam] { return cam->orthographicSize(); },
        [cam](float s) { cam->setOrthographicSize(s); }, size, seconds);
}

void UIManger::ChangeSance(GameSance s) {
    // Recorded for every mode; View changes nothing beyond this.
    sance = s;
    PlayerManger* ship = PlayerManger::instance;
    auto* sky = imageOf(skySanceUI);
    switch (s) {
        case GameSance::SkySpace:
            if (playerSanceUI) Tweens::scale(*playerSanceUI, {5.798602f, 5.798602f, 0}, 0.8f);
            if (sky) fade(*sky, 1.0f, 0.3f);
            tweenCamera(kSkyCameraSize, 0.6f);
            if (ship) {
                ship->InSpaceShip();
                ship->returnToJoy();
            }
            return;
        case GameSance::PlayerSpace:
            if (playerSanceUI) {
                // The run's own flag is asked here, not the saved data. Without a run the tutorial
                // counts as not finished, so child 0 is shown.
                const bool endHelp = RunState::current() && RunState::current()->isEndHelp;
                setActive(playerSanceUI->child(0), !endHelp);
                Tweens::scale(*playerSanceUI, {1.77f, 1.77f, 0}, 0.8f);
            }
            if (sky) fade(*sky, 0.0f, 0.3f);
            tweenCamera(kSpaceCameraSize, 0.6f);
            if (ship) ship->clearJoy();
            return;
        case GameSance::View:
            return;
    }
}

void UIManger::changeSpaceManScane() {
    if (!spaceManScanceCollder) return;
    // Moved before it is switched on, so it never becomes active at its old place.
    if (PlayerManger* ship = PlayerManger::instance)
        spaceManScanceCollder->setPosition(ship->entity().position());
    spaceManScanceCollder->setActive(true);
}

void UIManger::changeSkyScane() {
    setActive(spaceManScanceCollder, false);
}

void UIManger::showHanleUI() {
    // Remembers what was last asked for, apart from whether each control exists in the scene.
    handleShown = true;
    setActive(xianzhiButton, true);
    setActive(fixedJoystick, true);
    // Comes after the joystick has been switched on again, mirroring clearJoy at the end of
    // hideHandleUI.
    if (PlayerManger::instance) PlayerManger::instance->returnToJoy();
    setActive(attButton, true);
    setActive(missButton, true);
}

void UIManger::hideHandleUI() {
    handleShown = false;
    setActive(xianzhiButton, false);
    setActive(fixedJoystick, false);
    setActive(attButton, false);
    setActive(missButton, false);
    if (PlayerManger::instance) PlayerManger::instance->clearJoy();
}

void UIManger::onMenuButton() {
    // After the ship's death the button neither opens nor closes the pause.
    if (RunState::current() && RunState::current()->isDead) return;
    if (isStopView)
        hideStopView();
    else
        showStopView();
    // Flipped after the call, so showStopView and hideStopView run with the old value still in
    // place.
    isStopView = !isStopView;
}

void UIManger::pauseForFocusLoss() {
    // onMenuButton is a toggle, so without this check a second loss of focus would close the
    // pause.
    if (isStopView) return;
    sd::Log::write("失去焦点，暂停");
    onMenuButton();
}

// ---------------------------------------------------------------- pause view and outof view

void UIManger::showStopView() {
    // A pause reopened during the last one's closing animation must stay open.
    cancelInvoke("hideStopViewActive");
    RunState* game = RunState::current();
    // Must be read before stopGame below, which would make every run look held. If cards already
    // hold the run this becomes false, and closing the pause leaves it held.
    pauseReleasesRun_ = !(game && game->isStopGame);
    if (pauseView) pauseView->open();
    if (game) game->stopGame();
    hideHandleUI();
    showOutofView();
}

void UIManger::hideStopView() {
    // Only what the pause held is released: cards or a death behind it keep the run held.
    if (pauseReleasesRun_) {
        // The controls return only together with the run.
        if (RunState::current()) RunState::current()->continceGame();
        showHanleUI();
    }
    pauseReleasesRun_ = false;
    // The view stays active while it closes and is switched off by the callback; showStopView
    // cancels a pending switch-off by its name.
    if (pauseView) pauseView->close([this] { hideStopViewActive(); });
}

void UIManger::hideStopViewActive() {
    setActive(stopView, false);
    // With cards still open behind the pause the wide, dimmed view belongs to them and stays.
    if (!buffViewOpen_) hideOutofView();
}

void UIManger::showOutofView() {
    // Shared by the pause and the buff view, so whichever closes first has to check for the other
    // before calling hideOutofView.
    tweenCamera(kOutofCameraSize, 0.5f);
    showScreenBackgroundBreak(2);
}

void UIManger::hideOutofView() {
    tweenCamera(kSkyCameraSize, 0.3f);
    hideScreenBackgroundBreak();
}

void UIManger::showScreenBackgroundBreak(int type) {
    if (!screenBackground_break) return;
    if (auto* img = imageOf(screenBackground_break)) {
        // Type 1 is solid black, type 2 a black of about 28 percent; another type keeps the colour
        // last set.
        if (type == 1) img->setColor(Color(0, 0, 0, 1));
        if (type == 2) img->setColor(Color(0, 0, 0, 0.28235295f));
    }
    screenBackground_break->setActive(true);
}

void UIManger::hideScreenBackgroundBreak() {
    setActive(screenBackground_break, false);
}

// ---------------------------------------------------------------- player body, clear view, layout

void UIManger::closePlayerBody() {
    if (playerBody) playerBody->setBool("close", true);
    // The icon moves 95.8 units to the right of its resting place at 459.2, where openPlayerBody
    // brings it back.
    if (rightIcon) Tweens::localMoveX(*rightIcon, 555.0f, 0.4f);
}

void UIManger::openPlayerBody() {
    if (rightIcon) Tweens::localMoveX(*rightIcon, 459.2f, 0.4f);
    if (playerBody) playerBody->setBool("close", false);
}

void UIManger::showClear() {
    setActive(menuButton, true);
    setActive(rightIcon, true);
    setActive(playerBody, true);
}

void UIManger::hideClear() {
    // This also silences the menu key, since update asks whether the button is active.
    setActive(menuButton, false);
    setActive(rightIcon, false);
    setActive(playerBody, false);
}

void UIManger::showLayoutPanel() {
    setActive(layoutPanel, true);
}
void UIManger::hideLayoutPanel() {
    setActive(layoutPanel, false);
}
void UIManger::showSkipHelpButton() {
    setActive(skipHelpButton, true);
}

void UIManger::loadLayout() {
    // The layout belongs to the panel's view, so without one the controls stay where the scene put
    // them.
    if (layoutPanelView) layoutPanelView->loadLayout();
}

void UIManger::layoutXiaoZhun() {
    if (layoutPanelView) layoutPanelView->layoutXiaoZhun();
}

void UIManger::onLayoutFinish() {
    if (layoutPanelView) layoutPanelView->onLayoutFinish();
}

void UIManger::showXianzhiButton() {
    // Sprite 1 is the ready look and sprite 0 the idle one. Only look and response change here;
    // whether the button is visible is up to showHanleUI and hideHandleUI.
    if (xianzhiButtonImage) xianzhiButtonImage->setSprite(xianzhiSprites[1]);
    if (xianzhiButton) xianzhiButton->setInteractable(true);
}

void UIManger::hideXianzhiButton() {
    if (xianzhiButtonImage) xianzhiButtonImage->setSprite(xianzhiSprites[0]);
    if (xianzhiButton) xianzhiButton->setInteractable(false);
}

// ---------------------------------------------------------------- the overlays

void UIManger::showBanner(const std::string& content, int type) {
    // The dimmed background goes first, even when there is no banner to show.
    hideScreenBackgroundBreak();
    if (sectorBanner) sectorBanner->showBanner(content, type);
}

void UIManger::hideBanner() {
    if (sectorBanner) sectorBanner->hideBanner();
}

void UIManger::ScreenBorderEffect(BorderEffectType kind) {
    if (screenBorder) screenBorder->ScreenBorderEffect(kind);
}

void UIManger::showWaiBianKuang() {
    if (screenBorder) screenBorder->showWaiBianKuang();
}

void UIManger::hideWaiBianKuang() {
    if (screenBorder) screenBorder->hideWaiBianKuang();
}

void UIManger::showDeadView() {
    // Reached both from the ship's destruction and from the end of the tutorial run.
    if (deadView) deadView->showDeadView();
}

void UIManger::hideDeadView() {
    if (deadView) deadView->hideDeadView();
}

void UIManger::jamEffect() {
    // The jam effect is played by the dead view, so it does nothing without one.
    if (deadView) deadView->jamEffect();
}

void UIManger::hideJamEffect() {
    if (deadView) deadView->hideJamEffect();
}

void UIManger::closeXianzhi() {
    if (xianzhiDevice) xianzhiDevice->closeXianzhi();
}

void UIManger::onXianzhiButton() {
    // Both the click and the L key end here, because the key presses the button itself.
    if (xianzhiDevice) xianzhiDevice->onButton();
}

void UIManger::closeHelpScance() {
    if (xianzhiDevice) xianzhiDevice->closeHelpScance();
}

void UIManger::showHelpJiaocheng() {
    setActive(helpSance, true);
    // The button is switched on here as well, because the help page may open while hideHandleUI
    // has put it away.
    setActive(xianzhiButton, true);
}

void UIManger::showHelpJiaocheng2() {
    setActive(helpSance2, true);
    setActive(xianzhiButton, true);
}

void UIManger::hideHelpJiaocheng() {
    setActive(helpSance, false);
}

void UIManger::hideHelpJiaocheng2() {
    // Only the page goes; the button that showHelpJiaocheng2 switched on stays active.
    setActive(helpSance2, false);
}

void UIManger::changeBackGround(int type) {
    if (backGroundView) backGroundView->changeBackGround(type);
}

void UIManger::scaleBackGround() {
    if (backGroundView) backGroundView->scaleBackGround();
}

void UIManger::StartScanLine() {
    if (scanLine) scanLine->StartScanLine();
}

bool UIManger::isScanLineing() const {
    // Without a scan line the answer is false, so a caller waiting for the scan to end is not held
    // up.
    return scanLine && scanLine->isScanLineing;
}

void UIManger::ChatBodyOpen() {
    if (chatBodyAnimator) chatBodyAnimator->setBool("isopen", true);
}

