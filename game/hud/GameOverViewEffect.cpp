#include "game/hud/GameOverViewEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "game/flow/CommonUtils.h"
#include "game/flow/DailySector.h"
#include "game/flow/RandomUtils.h"
#include "game/flow/RunState.h"
#include "game/hud/HudControls.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

using sd::Log;

GameOverViewEffect* GameOverViewEffect::instance = nullptr;

namespace {

int runKills() { return EnemyMaveManger::instance ? EnemyMaveManger::instance->zongKillEnemyNum : 0; }
int runCoins() { return RunState::current() ? RunState::current()->partCoin : 0; }
bool tutorial() { return !GameData::Instance().isEndHelp; }

// A fraction shown as a whole percentage, halves to even ("35%").
std::string percent(double fraction) {
    return std::to_string(static_cast<long long>(std::nearbyint(fraction * 100.0))) + "%";
}
// Two decimals, halves to even (the count-up's steps and the kept values).
float twoDecimals(double v) { return static_cast<float>(std::nearbyint(v * 100.0) / 100.0); }

void typeInto(sd::Entity& owner, sd::ui::Text* t, const std::string& s, float seconds, sd::Ease ease) {
    if (!t) return;
    t->setText("");
    sd::Tweens::typeText(owner, [t](const std::string& part) { t->setText(part); }, s, seconds).setEase(ease);
}

}  // namespace

GameOverViewEffect::GameOverViewEffect() : Ad_Id(sd::Settings::current().adPlacementRevive) {}

void GameOverViewEffect::awake() { instance = this; }

void GameOverViewEffect::onDestroy() {
    if (instance == this) instance = nullptr;
}

int GameOverViewEffect::score(int kills, int coins) {
    return static_cast<int>(static_cast<float>(kills) * 0.8f + static_cast<float>(coins) * 0.2f);
}

std::optional<std::string> GameOverViewEffect::grade(int s) {
    if (s >= 1 && s < 30) return "C";
    if (s >= 30 && s < 100) return "B";
    if (s >= 100 && s < 200) return "A";
    return std::nullopt;
}

std::string GameOverViewEffect::sec_to_hms(long long duration) {
    if (duration < 0) duration = 0;
    const long long h = duration / 3600 % 24, m = duration / 60 % 60, s = duration % 60;
    char buf[32];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    else if (m > 0)
        std::snprintf(buf, sizeof buf, "00:%02lld:%02lld", m, s);
    else
        std::snprintf(buf, sizeof buf, "00:00:%02lld", s);
    return buf;
}

double GameOverViewEffect::boxGain(int s, int r, bool tut) {
    if (tut) return 1.0;
    return r * 0.01 + std::min(s * 0.1, 0.2);
}

void GameOverViewEffect::recordRun() {
    keepBest(score(runKills(), runCoins()), EnemyMaveManger::instance ? EnemyMaveManger::instance->nowMaveLV : 0);
}

void GameOverViewEffect::keepBest(int s, int sector) {
    // A daily sector's score is the day's best only (its seed is the same all day).
    CountData& best = CountData::Instance();
    if (DailySector::armed()) {
        best.setDailyScore(DailySector::date(), s);
    } else {
        best.setScore(s);
        best.setPart(sector);
    }
    SaveSystem::Instance().Save_Count_Data(best);
}

GameOverViewEffect& GameOverViewEffect::open(sd::Entity& canvas) {
    sd::Entity* e = canvas.findPath("DeadPanel");
    GameOverViewEffect* view = e ? e->getComponent<GameOverViewEffect>() : nullptr;
    if (!view) {
        sd::ui::ImageDef back;
        back.name = "DeadPanel";
        back.rect = sd::ui::RectSpec::fill();
        back.color = sd::Color(0.01f, 0.02f, 0.06f, 0.82f);  // dims the field
        back.raycastTarget = false;  // only its buttons take taps; the HUD under it still answers
        sd::ui::Image& img = sd::ui::UiFactory::image(canvas, back);
        view = &img.entity().addComponent<GameOverViewEffect>();
        view->build();
    }
    if (!view->setUp_) view->setUp();  // its first activation came before its widgets
    view->entity().setSiblingIndex(canvas.childCount());  // over the rest of the HUD
    view->leaving_ = false;
    view->entity().setActive(true);  // already open: it stays as it is
    return *view;
}

void GameOverViewEffect::onEnable() {
    // The animator starts over from its opening state at every activation; the opening's end
    // calls OpenmAnimAfter (an animation event bound in build()).
    if (!setUp_ && panel) setUp();
}

void GameOverViewEffect::setUp() {
    setUp_ = true;
    if (tutorial()) {
        if (AiRobot::instance) AiRobot::instance->Chat({{"本次行动结束！！", 2, 2}, {"恭喜你获得一个叠加态箱子", 2, 2}});
        if (reStartButton) reStartButton->entity().setActive(false);
        // The tutorial's run ends at its warp, not in a wreck, and has nothing to revive.
        auto retitle = [this](const char* name, const char* s) {
            if (sd::Entity* e = panel ? panel->findChild(name) : nullptr)
                if (auto* t = e->getComponent<sd::ui::Text>()) t->setText(s);
        };
        retitle("Title", kTutorialTitle);
        retitle("Keys", "Enter 返回主界面");
    }
    if (reStartButton && reStartButton->entity().childCount() > 1)
        if (auto* counter = reStartButton->entity().child(1)->getComponent<sd::ui::Text>())
            counter->setText("（" + std::to_string(isAD) + "/2）");
    const sd::Settings& s = sd::Settings::current();
    sd::RewardedVideo& ads = sd::RewardedVideo::provider();
    ads.initialise(s.adAppId, s.adAppKey);
    ads.load(Ad_Id);

    const double saved = GameData::Instance().boxjindu;
    Log::write("原始盒子的进度为：", saved);
    if (boxJindu) boxJindu->setLocalScale({tutorial() ? 0.0f : static_cast<float>(saved), 1, 0});
    invoke("box", 1.5f, [this] { box(); });
    if (reStartButton) reStartButton->onClick().addListener([this] { revive(); });
    if (backButton) backButton->onClick().addListener([this] { goHome(); });
}

void GameOverViewEffect::OpenmAnimAfter() { showText(); }

void GameOverViewEffect::showText() {
    const int kills = runKills();
    const int coins = runCoins();
    score_ = score(kills, coins);
    if (auto letter = grade(score_)) {
        if (pingjiaText) pingjiaText->setText(*letter);
        if (pingjiaTextShadow) pingjiaTextShadow->setText(*letter);
    }
    if (iamge1) iamge1->setActive(true);
    if (iamge2) iamge2->setActive(true);
    if (tutorial() && deadHelpView) deadHelpView->setActive(true);

    RunState* run = RunState::current();
    const int sector = EnemyMaveManger::instance ? EnemyMaveManger::instance->nowMaveLV : 0;
    const int signal = run ? run->partSignalCoin : 0;
    const long long seconds = run ? static_cast<long long>(run->partTimer) : 0;
    sd::Entity& me = entity();
    typeInto(me, text, "到达星区：" + CommonUtils::bulingNum(sector), 0.8f, sd::Ease::InBack);
    typeInto(me, text1, "击杀敌人：" + std::to_string(kills), 0.8f, sd::Ease::InCirc);
    typeInto(me, text2,
             "获得金币：" + std::to_string(coins) +
                 (signal != 0 ? " +" + std::to_string(signal) + "个信号源" : std::string()),
             0.8f, sd::Ease::InOutQuart);
    typeInto(me, text3, "Time：" + sec_to_hms(seconds), 0.8f, sd::Ease::InOutQuart);
    typeInto(me, scoreText, std::to_string(score_), 0.5f, sd::Ease::InOutQuart);
    if (defenText) defenText->setActive(true);
    if (run) run->ClearTimer();
    keepBest(score_, sector);
}

void GameOverViewEffect::box() {
    GameData& g = GameData::Instance();
    const double p = g.boxjindu;
    if (boxJindu_Text) boxJindu_Text->setText(percent(p));
    const int s = score(runKills(), runCoins());
    const int r = RandomUtils::random(0, 10);
    const bool tut = tutorial();
    const double gain = boxGain(s, r, tut);
    if (boxJindu_Text_benci) boxJindu_Text_benci->setText("+" + percent(gain));
    const double e = tut ? 1.0 : p + gain;
    if (e >= 1.0) {
        if (boxJindu_Text) boxJindu_Text->setText("叠加态盒子+1");
        say("恭喜获得一个新盒子", 1.0f);
        if (boxJindu) sd::Tweens::scaleX(*boxJindu, 1.0f, 0.8f);
        g.boxNum += 1;
        g.boxjindu = 0;  // what goes past a whole box is not carried over
    } else {
        if (boxJindu) sd::Tweens::scaleX(*boxJindu, static_cast<float>(e), 0.8f);
        bc2 = twoDecimals(gain);
        boxjindu2 = twoDecimals(p);
        invoke("textAnim", 0.8f, [this] { textAnim(); });
        g.boxjindu = e;
    }
    SaveSystem::Instance().Save_Game_Data(g);
    showDeadData = true;
    if (auto* anim = entity().getComponent<sd::Animator>()) anim->setBool("showDeadData", true);
    if (boxPanel) boxPanel->setActive(true);
    if (boxItem) boxItem->setActive(true);
}

void GameOverViewEffect::textAnim() {
    // This run's gain counts down to 0 while the progress counts up by it, in percent.
    const float gain = bc2, from = boxjindu2;
    sd::ui::Text* benci = boxJindu_Text_benci;
    sd::ui::Text* total = boxJindu_Text;
    auto t = std::make_shared<float>(0.0f);
    sd::Tweens::to(
        entity(), [t] { return *t; },
        [t, gain, from, benci, total](float v) {
            *t = v;
            if (benci) benci->setText("+" + percent(gain * (1.0f - v)));
            if (total) total->setText(percent(from + gain * v));
        },
        1.0f, 0.4f)
        .onComplete([from, gain, total] {
            if (total) total->setText(percent(from + gain));
        });
}

void GameOverViewEffect::revive() {
    if (isAD >= 3) {
        say(" 你已经看完两次广告了哦", 1.0f);
        return;
    }
    sd::RewardedVideo& ads = sd::RewardedVideo::provider();
    if (!rewardSub_.active())
        rewardSub_ = ads.listen([this](const sd::RewardedVideoEvent& e) { onReward(e); });
    if (!ads.isReady(Ad_Id)) ads.load(Ad_Id);
    ads.show(Ad_Id);
}

void GameOverViewEffect::onReward(const sd::RewardedVideoEvent& e) {
    if (e.type != sd::RewardedVideoEvent::Type::Reward || e.placementId != Ad_Id) return;
    if (leaving_ || !entity().activeSelf()) return;  // on the way home: nothing to revive
    ++isAD;
    entity().setActive(false);
    if (HudControls* ui = HudControls::current()) {
        ui->hideDeadView();
        ui->hideOutofView();
        ui->openPlayerBody();
    }
    RunState::events().publish(RevivalGranted{});  // the run controller resumes the run
    if (HudControls::current() && PlayerManger::instance)
        HudControls::current()->UpdateHpShow(PlayerManger::instance->getHP());
}

void GameOverViewEffect::goHome() {
    if (leaving_) return;
    leaving_ = true;
    score_ = score(runKills(), runCoins());
    // The world leaderboard is for ordinary runs: a daily sector's seed can be learnt all day.
    if (!DailySector::armed()) ScoreUpload::start(score_);
    // Paid and saved before the home scene is even asked for: closing the game on the home
    // screen never loses a run's coins.
    PlayerData& wallet = PlayerData::Instance();
    if (RunState* run = RunState::current()) {
        wallet.addCoin(run->partCoin);
        wallet.signalCoin += run->partSignalCoin;
        run->ClearPartCoin();
        run->ClearPartSignalCoin();
    }
    SaveSystem::Instance().Save_Player_Data(wallet);
    Log::write("游戏结束：统计", wallet.coin);
    // The tutorial's run pays out like any other; the run controller then marks the tutorial
    // done for good and goes home.
    if (tutorial())
        RunState::events().publish(TutorialLeft{});
    else
        sd::SceneManager::load(RunState::kHomeScene);
}

void GameOverViewEffect::say(const std::string& line, float seconds) {
    if (AiRobot::instance) AiRobot::instance->Chat({{line, seconds, 1.0f}});
}

void GameOverViewEffect::update() {
    using sd::Input;
    using sd::Key;
    if (leaving_) return;
    // Enter or Space confirms the view's main button (home), as J and the gamepad's first button do.
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J) ||
        Input::gamepadButtonDown(0))
        goHome();
    else if (Input::getKeyDown(Key::R) || Input::gamepadButtonDown(1)) {
        if (reStartButton && reStartButton->entity().activeInHierarchy()) revive();
    }
}
