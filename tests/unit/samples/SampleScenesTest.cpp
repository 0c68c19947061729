// Every sample scene loads and runs two seconds headless without an error in the log, while its
// demo script plays it through the real input paths; each row also checks that what the
// script did had its effect, so a sample that builds but no longer works is caught too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/app/AppEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/nav/NavFollower.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "samples/JoystickShip.h"
#include "samples/NavGridView.h"
#include "samples/RobotPanel.h"
#include "samples/SampleRegistry.h"
#include "samples/SoundBoard.h"
#include "samples/TriggerZone.h"
#include "samples/VideoDesk.h"
#include "tests/support/EngineFixture.h"

using namespace sd;
using namespace sd::samples;

namespace {

std::string textOf(Scene& s, const char* entity) {
    Entity* e = s.findIncludingInactive(entity);
    auto* t = e ? e->getComponent<ui::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

// One row of the table. An empty check is allowed, as in the "sample-glitch" row: that scene must
// still load, run and log nothing, but no effect of its script is examined.
struct SampleCase {
    const char* scene;
    std::function<void(Scene&)> check;  // after two seconds
};

// The table is built on the first call and kept for the life of the program, so the reference
// returned stays valid. A newly registered sample needs a row here, because the first test
// compares the number of rows with the registry.
const std::vector<SampleCase>& cases() {
    static const std::vector<SampleCase> all = {
        {"sample",
         [](Scene& s) {
             // The hub is checked against the registry rather than a fixed list, so a sample that
             // is registered but missing from the menu text fails with its scene name.
             auto* list = s.find("Sample list")->getComponent<ScreenLabel>();
             for (const auto& e : SampleRegistry::entries())
                 EXPECT_NE(list->text.find(e.scene), std::string::npos) << e.scene;
         }},
        {"sample-glitch", {}},
        {"sample-physics",
         [](Scene& s) {
             // The script dropped a ball into the zone and a ghost elsewhere.
             EXPECT_NE(s.find("球 101"), nullptr);
             EXPECT_NE(s.find("幽灵 102"), nullptr);
             auto* zone = s.findComponent<TriggerZone>();
             ASSERT_NE(zone, nullptr);
             // Enters minus exits is the number of bodies still in the zone: two enters and one
             // exit must leave inside() at 1. A negative difference would mean an exit was
             // reported without its enter.
             EXPECT_GE(zone->enters, 1);
             EXPECT_GE(zone->enters - zone->exits, 0);
             EXPECT_EQ(zone->inside(), zone->enters - zone->exits);
         }},
        {"sample-ui",
         [](Scene& s) {
             auto* field = s.find("Pilot name")->getComponent<ui::InputField>();
             EXPECT_EQ(field->text(), "星际飞行员");
             // Text still being composed is kept apart from the committed text: "xiao" is pending
             // here and must not have leaked into text() above.
             EXPECT_EQ(field->composition(), "xiao");
             EXPECT_EQ(textOf(s, "Presses"), "点击 2 次");
             auto* slider = s.find("Slider")->getComponent<ui::Slider>();
             auto* fill = s.find("Energy")->getComponent<ui::Image>();
             EXPECT_GT(slider->value(), 65.0f);
             // The bar shows the slider's value as a fraction, so a value of 70 gives a fill of
             // 0.7. The small tolerance absorbs float rounding in the division.
             EXPECT_NEAR(fill->fillAmount(), slider->value() / 100.0f, 1e-4f);
             EXPECT_NE(textOf(s, "Greeting").find("星际飞行员"), std::string::npos);
         }},
        {"sample-joystick",
         [](Scene& s) {
             auto* ship = s.findComponent<JoystickShip>();
             ASSERT_NE(ship, nullptr);
             EXPECT_GT(ship->entity().position().x, 1.0f);  // steered up-right
             EXPECT_GT(ship->entity().position().y, 1.0f);
             EXPECT_EQ(ship->input(), Vec2{});  // the finger let go: knob back home
         }},
        {"sample-animator",
         [](Scene& s) {
             auto* panel = s.findComponent<RobotPanel>();
             ASSERT_NE(panel, nullptr);
             EXPECT_EQ(panel->eventCount(), 2);  // OpenAfter, then the emote's event
             EXPECT_EQ(panel->animator->currentStateName(), "Emote");
             EXPECT_TRUE(panel->animator->getBool("isopen"));
         }},
        {"sample-audio",
         [](Scene& s) {
             auto* board = s.findComponent<SoundBoard>();
             ASSERT_NE(board, nullptr);
             EXPECT_EQ(board->playedCount(), 3);
             EXPECT_EQ(board->lastPlayed(), "爆炸");
             EXPECT_TRUE(board->musicOn());
             // Group volumes are static and outlive the scene, which is why TearDown sets them
             // back to full.
             EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Effects), 0.7f);
         }},
        {"sample-nav",
         [](Scene& s) {
             auto* nav = s.find("Ship")->getComponent<NavFollower>();
             // Asserted rather than expected, since the checks below read the path.
             ASSERT_TRUE(nav->hasPath());
             EXPECT_TRUE(nav->path().complete);
             // Four points are the start, the end and at least two bends between them.
             EXPECT_GE(nav->path().points.size(), 4u);  // round both walls
             // A path longer than the straight line between its own ends proves that it makes a
             // detour.
             EXPECT_GT(nav->path().length(),
                       Vec2::distance(nav->path().points.front(), nav->path().points.back()));
             // Less distance left than the whole path means the ship has already travelled along
             // it.
             EXPECT_LT(nav->remainingDistance(), nav->path().length());
             EXPECT_GT(s.findComponent<NavGridView>()->shownCells(), 0);
         }},
        {"sample-video",
         [](Scene& s) {
             auto* desk = s.findComponent<VideoDesk>();
             ASSERT_NE(desk, nullptr);
             using T = RewardedVideoEvent::Type;
             // After two seconds the video is loaded and playing but not finished, so no reward
             // may have been given and the overlay must still be on screen. The later video test
             // runs on to the end.
             EXPECT_EQ(desk->eventCount(T::Loaded), 1);
             EXPECT_EQ(desk->eventCount(T::PlayStart), 1);
             EXPECT_EQ(desk->eventCount(T::Reward), 0);
             EXPECT_NE(s.find(SimulatedVideoOverlay::kCanvasName), nullptr);
         }},
    };
    return all;
}

class SampleScenesTest : public test::EngineFixture {
protected:
    // State that lives outside the scene is put to a known start before the samples are
    // registered: screen size, main-thread queue and video provider. The engine fixture comes
    // first because the rest builds on it.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::setSize(1280, 720);
        MainThread::bindCurrentThread();
        MainThread::clear();
        RewardedVideo::install(nullptr);
        registerEngineSamples();
    }
    void TearDown() override {
        // Scenes go first, so that their own teardown still finds the provider and screen they ran
        // with. The engine fixture is taken down last, the reverse of SetUp.
        SceneManager::unloadAll();
        RewardedVideo::install(nullptr);
        MainThread::clear();
        Audio::setGroupVolume(AudioGroup::Effects, 1.0f);
        Audio::setGroupVolume(AudioGroup::Music, 1.0f);
        Audio::setMasterVolume(1.0f);
        Screen::reset();
        EngineFixture::TearDown();
    }
    // As the app loop does it: main-thread work, then the frame.
    void run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame, so a product just under a
        // whole number does not lose one: 2.0 s gives 120 frames and 0.1 s gives 6.
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
            MainThread::drain();
            frames(1);
        }
    }
};

}  // namespace

TEST_F(SampleScenesTest, EachSampleRunsTwoSecondsAndDoesWhatItsScriptAsks) {
    EXPECT_EQ(SampleRegistry::entries().size(), cases().size() - 1);  // all but the hub
    for (const SampleCase& c : cases()) {
        SCOPED_TRACE(c.scene);
        // An assertion that fails here ends the whole loop, so the scenes after it are not run;
        // the trace above tells which scene it was.
        ASSERT_TRUE(SceneManager::hasScene(c.scene));
        // The capture starts before loading so that errors from building the scene count too.
        // Being local to the loop body, it starts anew for the next sample.
        LogCapture log;
        SceneManager::loadNow(c.scene);
        run(2.0);
        // The script must not have left for another scene, or the check below would look for its
        // entities in the wrong one.
        ASSERT_EQ(SceneManager::activeName(), c.scene);
        for (const auto& line : log.lines()) ADD_FAILURE() << "logged: " << line;
        if (c.check) c.check(*SceneManager::active());
        // The next sample must not inherit this one's entities, video provider or queued work, so
        // part of TearDown is repeated between rows.
        SceneManager::unloadAll();
        RewardedVideo::install(nullptr);
        MainThread::clear();
    }
}

TEST_F(SampleScenesTest, TheVideoSamplePaysOnlyForTheFullPlay) {
    SceneManager::loadNow("sample-video");
    run(7.0);  // the script closes the panel at 6.5 s, after the end
    auto* desk = SceneManager::active()->findComponent<VideoDesk>();
    ASSERT_NE(desk, nullptr);
    using T = RewardedVideoEvent::Type;
    EXPECT_EQ(desk->eventCount(T::Clicked), 1);
    // One full play pays once: a single Reward event and 50 coins, with the click and the close
    // adding nothing.
    EXPECT_EQ(desk->eventCount(T::Reward), 1);
    EXPECT_EQ(desk->eventCount(T::Closed), 1);
    EXPECT_EQ(desk->coins, 50);
    EXPECT_EQ(SceneManager::active()->find(SimulatedVideoOverlay::kCanvasName), nullptr);

    // Leaving the sample puts the provider's switches back.
    desk->toggleFailLoads();
    // Taken before the scene changes, because desk belongs to the scene being replaced while the
    // provider is read again afterwards.
    auto* sim = desk->simulated();
    ASSERT_NE(sim, nullptr);
    // Seeing the switch on first gives the later check its meaning; without it, an option that was
    // never set would pass as one put back.
    EXPECT_TRUE(sim->options().failLoads);
    SceneManager::loadNow("sample");
    EXPECT_FALSE(sim->options().failLoads);
}

TEST_F(SampleScenesTest, NumberKeysSwitchSamplesButNotWhileTyping) {
    SceneManager::loadNow("sample-ui");
    run(1.5);  // the script has focused the input field and typed into it
    // The key press below tests nothing about typing unless the field really has the focus, so
    // this is a precondition.
    ASSERT_TRUE(
        SceneManager::active()->find("Pilot name")->getComponent<ui::InputField>()->isFocused());
    AppEvent key;
    key.type = AppEventType::KeyDown;
    key.key = "1";
    AppEvents::publish(key);
    // Six frames give a wrongly accepted key time to change the scene before the name is compared.
    run(0.1);
    EXPECT_EQ(SceneManager::activeName(), "sample-ui");
    SceneManager::active()
        ->find("Pilot name")
        ->getComponent<ui::InputField>()
        ->deactivateInputField();
    // The same event is sent again, so the lost focus is the one thing that differs. Key "1" picks
    // the registry's first entry, at index 0.
    AppEvents::publish(key);
    run(0.1);
    EXPECT_EQ(SceneManager::activeName(), SampleRegistry::entries()[0].scene);
}
