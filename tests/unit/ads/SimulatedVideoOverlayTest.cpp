// The simulated rewarded video's on-screen panel, as the default provider shows it: the
// countdown, the reward only after a full play, the close button pressed through real pointer
// input, the panel over everything, a scene change while it plays, and no scene at all; its keys
// and gamepad buttons, which the screens under it never see.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Behaviour.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

class SimulatedVideoOverlayTest : public test::EngineFixture {
protected:
    SimulatedRewardedVideo* ads = nullptr;
    std::vector<std::string> events;
    Subscription sub;

    void SetUp() override {
        EngineFixture::SetUp();
        Screen::setSize(960, 540);
        MainThread::bindCurrentThread();
        MainThread::clear();
        makeScene();
        SimulatedVideoOverlay::installAsDefault();  // as the application does at start-up
        RewardedVideo::install(nullptr);  // the default provider, as the game gets it
        ads = dynamic_cast<SimulatedRewardedVideo*>(&RewardedVideo::provider());
        ASSERT_NE(ads, nullptr);
        sub = ads->listen([this](const RewardedVideoEvent& e) {
            events.push_back(RewardedVideoEvent::name(e.type));
        });
        ads->initialise("app", "key");
    }
    void TearDown() override {
        sub.reset();
        RewardedVideo::install(nullptr);
        MainThread::clear();
        Screen::reset();
        EngineFixture::TearDown();
    }

    // The app loop: main-thread work is drained before each frame.
    void step() {
        MainThread::drain();
        frames(1);
    }
    void play(double s) {
        for (int i = 0, n = static_cast<int>(s * 60.0 + 0.5); i < n; ++i) step();
    }
    void loadAndShow(const std::string& id) {
        ads->load(id);
        play(ads->options().loadSeconds + 0.05);
        ASSERT_TRUE(ads->isReady(id));
        events.clear();
        ads->show(id);
        step();
    }

    Entity* panel() const {
        Scene* s = SceneManager::active();
        return s ? s->find(SimulatedVideoOverlay::kCanvasName) : nullptr;
    }
    std::string panelText(const char* path) const {
        Entity* p = panel();
        Entity* e = p ? p->findPath(path) : nullptr;
        auto* t = e ? e->getComponent<ui::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    Vec2 closeButtonOnScreen() const {
        Entity* p = panel();
        Entity* e = p ? p->findPath("Dim/Close") : nullptr;
        if (!e) {
            ADD_FAILURE() << "no close button";
            return {};
        }
        auto c = ui::RectTransform::of(*e)->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    void tapCloseButton() {
        InputInjector::tap(0, closeButtonOnScreen());
        step();
        step();  // the click's Closed reaches the listeners at the next drain
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    bool ringOn(const char* path) const {
        Entity* p = panel();
        Entity* e = p ? p->findPath(path) : nullptr;
        return e && e->activeInHierarchy();
    }
    SimulatedVideoOverlay& overlay() const { return *std::static_pointer_cast<SimulatedVideoOverlay>(ads->overlay()); }
};

// A screen under the panel that counts what it is given of the keys, the pad and pointers.
class ScreenKeys : public Behaviour {
public:
    void update() override {
        for (Key k : {Key::Enter, Key::Escape, Key::Space, Key::Backspace, Key::Tab, Key::Right})
            if (Input::getKeyDown(k)) ++presses;
        for (int b = 0; b < Input::kGamepadButtons; ++b)
            if (Input::gamepadButtonDown(b)) ++presses;
        if (Input::gamepadStick().length() > 0 || Input::touchCount() > 0) ++presses;
    }
    int presses = 0;
};

void pressKey(Key k) {
    InputInjector::tapKey(k);
}
void pressPad(int b) {
    InputInjector::gamepadButton(b, true);
    InputInjector::gamepadButton(b, false);
}

}  // namespace

TEST_F(SimulatedVideoOverlayTest, FullPlayCountsDownThenRewardsAndClosesOnTheButton) {
    loadAndShow("revive");
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panelText("Dim/Frame/Tag/Title"), "<b>广告</b>");
    EXPECT_NE(panelText("Dim/Frame/Placement").find("revive"), std::string::npos);

    std::vector<std::string> shown;
    for (int i = 0; i < 60 * 5 + 6; ++i) {
        std::string t = panelText("Dim/Frame/Countdown");
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "完成"}));
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward"}));
    EXPECT_NE(panelText("Dim/Hint").find("奖励已发放"), std::string::npos);

    // The panel waits for the player; the reward is not given twice meanwhile.
    play(2.0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(ads->playing());
    tapCloseButton();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward", "closed"}));
    EXPECT_FALSE(ads->playing());
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(SimulatedVideoOverlayTest, TheCloseButtonBeforeTheEndGrantsNothing) {
    loadAndShow("home");
    play(2.0);
    EXPECT_EQ(panelText("Dim/Frame/Countdown"), "3");
    EXPECT_NE(panelText("Dim/Hint").find("不会获得奖励"), std::string::npos);
    tapCloseButton();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "closed"}));
    EXPECT_EQ(panel(), nullptr);
    play(5.0);  // the time the video would have needed
    EXPECT_EQ(count("reward"), 0);
    EXPECT_EQ(count("play end"), 0);

    // The next video builds a fresh panel.
    loadAndShow("home");
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(panelText("Dim/Frame/Countdown"), "5");
}

TEST_F(SimulatedVideoOverlayTest, ThePanelCoversTheGameAndTapsOnItAreClicks) {
    Scene& s = *SceneManager::active();
    int gamePresses = 0;
    {
        Scene::BuildScope scope(s);
        ui::CanvasDef cd;
        cd.name = "HUD";
        cd.sortingOrder = 500;
        Entity& hud = ui::UiFactory::canvas(s, cd);
        ui::ButtonDef bd;
        bd.rect = ui::RectSpec::fill();
        ui::UiFactory::button(hud, bd).onClick().addListener([&] { ++gamePresses; });
    }
    loadAndShow("skin");
    InputInjector::tap(1, {480, 270});  // the middle of the "video"
    step();
    InputInjector::tap(2, {20, 520});  // the dimmed edge
    play(0.1);
    EXPECT_EQ(count("clicked"), 2);
    EXPECT_EQ(gamePresses, 0);
    tapCloseButton();
    InputInjector::tap(1, {480, 270});  // the game's button works again
    play(0.1);
    EXPECT_EQ(gamePresses, 1);
    EXPECT_EQ(count("clicked"), 2);
}

TEST_F(SimulatedVideoOverlayTest, ASceneChangeWhilePlayingShowsThePanelInTheNewScene) {
    loadAndShow("revive");
    SceneManager::registerScene("Other", [](Scene&) {});
    SceneManager::load("Other");
    play(1.0);
    ASSERT_EQ(SceneManager::activeName(), "Other");
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panelText("Dim/Frame/Countdown"), "4");
    tapCloseButton();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "closed"}));
}

TEST_F(SimulatedVideoOverlayTest, WithoutASceneTheVideoClosesItselfAfterTheReward) {
    SceneManager::unloadAll();
    ads->load("p");
    play(0.6);
    events.clear();
    ads->show("p");
    play(5.2);
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward", "closed"}));
    EXPECT_FALSE(ads->playing());
}

// Esc, Backspace and B close the video at once, before its end (no reward) and after it; every
// key and button pressed on the panel stays with it.
TEST_F(SimulatedVideoOverlayTest, TheBackKeysCloseItAndNothingReachesTheScreenBelow) {
    struct Case {
        const char* what;
        std::function<void()> press;
        bool waitForTheEnd;
    };
    const Case cases[] = {
        {"Esc", [] { pressKey(Key::Escape); }, false},
        {"Backspace", [] { pressKey(Key::Backspace); }, false},
        {"the gamepad's B", [] { pressPad(Input::kPadB); }, false},
        {"Esc after the end", [] { pressKey(Key::Escape); }, true},
        {"B after the end", [] { pressPad(Input::kPadB); }, true},
    };
    Scene& s = *SceneManager::active();
    Entity* holder = nullptr;
    {
        Scene::BuildScope scope(s);
        holder = &s.createEntity("Screen");
    }
    auto& screen = holder->addComponent<ScreenKeys>();
    for (const Case& c : cases) {
        loadAndShow("revive");
        if (c.waitForTheEnd) play(ads->options().playSeconds + 0.1);
        // What a player may press first on the panel (the highlight goes there and back, the
        // video is clicked while it plays): nothing of it goes below.
        if (!c.waitForTheEnd) {
            pressKey(Key::Enter);
            pressPad(Input::kPadA);
            step();
        }
        InputInjector::gamepadStick({0, 1});
        InputInjector::tap(1, {480, 270});
        step();
        InputInjector::gamepadStick({});
        pressKey(Key::Tab);
        step();
        pressKey(Key::Tab);
        step();
        ASSERT_NE(panel(), nullptr) << c.what;
        screen.presses = 0;
        c.press();
        step();
        step();
        EXPECT_EQ(count("closed"), 1) << c.what;
        EXPECT_EQ(count("reward"), c.waitForTheEnd ? 1 : 0) << c.what;
        EXPECT_EQ(panel(), nullptr) << c.what;
        EXPECT_EQ(screen.presses, 0) << c.what << ": the closing key reached the screen";
        EXPECT_EQ(Input::captureTop(), 0) << c.what;
        // The screen has the keys again.
        pressKey(Key::Enter);
        step();
        EXPECT_EQ(screen.presses, 1) << c.what;
    }
}

// Enter, Space and A press what the rim marks: the video while it plays (a click, no close),
// the close button once it has played to its end, or once the highlight was moved onto it.
TEST_F(SimulatedVideoOverlayTest, TheConfirmKeysPressTheFocusedPartAndTheRimShowsWhich) {
    auto* audio = new NullAudioBackend();
    Audio::useBackend(std::unique_ptr<AudioBackend>(audio));
    loadAndShow("home");
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Video);
    EXPECT_TRUE(ringOn("Dim/Frame/Focus"));
    EXPECT_FALSE(ringOn("Dim/Close/Focus"));
    EXPECT_NE(panelText("Dim/Keys").find("Esc/B"), std::string::npos);

    const int sounds = audio->started();
    pressKey(Key::Enter);
    step();
    pressPad(Input::kPadA);
    step();
    step();  // the click reaches the listeners at the next drain
    EXPECT_EQ(count("clicked"), 2);
    EXPECT_EQ(count("closed"), 0);
    EXPECT_GE(audio->started(), sounds + 2) << "every press is heard";

    // Right (or the stick) moves the rim to the close button; Space presses it.
    pressKey(Key::Right);
    step();
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Close);
    EXPECT_TRUE(ringOn("Dim/Close/Focus"));
    EXPECT_FALSE(ringOn("Dim/Frame/Focus"));
    InputInjector::gamepadStick({-1, 0});
    step();
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Video);
    step();  // held: one move only
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Video);
    InputInjector::gamepadStick({});
    pressKey(Key::Tab);
    step();
    pressKey(Key::Space);
    step();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "clicked", "clicked", "closed"}));

    // After the end the rim is on the close button: A collects and closes.
    loadAndShow("home");
    play(ads->options().playSeconds + 0.1);
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Close);
    EXPECT_TRUE(ringOn("Dim/Close/Focus"));
    pressPad(Input::kPadA);
    step();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward", "closed"}));
    Audio::useBackend(nullptr);
}
