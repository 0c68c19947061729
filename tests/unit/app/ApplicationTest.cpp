// The headless application loop: run length, screenshots at simulated times, failures
// reported, and the application events.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/AppEvents.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "tests/support/EngineFixture.h"

using namespace sd;
namespace fs = std::filesystem;

namespace {

// Moves right one world unit per simulated second: the screenshot shows when it was taken.
class Mover : public Behaviour {
public:
    void update() override { entity().translate({Time::deltaTime(), 0, 0}, Space::World); }
};

// Asks a loopback port where nothing listens once, on its first frame, and notes the frames.
struct Asked {
    std::string url;
    long askedAt = -1;
    long answeredAt = -1;
    std::string error;
};
// Global so that the answer handler and the test can both reach it after the scene's own objects
// are gone. It must be replaced before each run, because Asker sends nothing once askedAt is set.
Asked asked;

class Asker : public Behaviour {
public:
    void update() override {
        if (asked.askedAt >= 0) return;
        asked.askedAt = Application::current()->simulatedFrames();
        request_ = HttpClient::getAsync(asked.url, [](const HttpResult& r) {
            asked.answeredAt = Application::current()->simulatedFrames();
            asked.error = r.error;
        });
    }

private:
    HttpRequest request_;
};

// A loopback port that was just free: bound, then closed.
int refusingPort() {
    // Port 0 in the zeroed address asks the system for a free port, and getsockname reads back
    // which one it gave. The socket never listens, so a connection to the port is refused once it
    // is closed.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 9;
    ::close(fd);
    return ntohs(addr.sin_port);
}

class ApplicationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("sd_app_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SceneManager::registerScene("appTest", [](Scene& s) {
            Entity& cam = s.createEntity("cam");
            cam.setLocalPosition({0, 0, -10});
            auto& c = cam.addComponent<Camera>();
            c.setOrthographicSize(1.0f);  // 2 units tall: 90 px per unit at 180 px
            c.setBackgroundColor(Color::rgb8(10, 20, 30));
            Entity& box = s.createEntity("box");
            box.setLocalPosition({-1, 0, 0});
            box.addComponent<SpriteRenderer>(
                Sprite::fromImage(Image(10, 10, Color::rgb8(250, 0, 0)), 20.0f));
            box.addComponent<Mover>();
        });
    }
    void TearDown() override {
        fs::remove_all(dir);
        // Screen and AppEvents are process-wide too, but resetEngine does not touch them.
        Screen::reset();
        AppEvents::reset();
        EngineFixture::TearDown();
    }
    // No length is set here, so a test gives frames or seconds, or lets the last screenshot
    // decide.
    AppConfig headless() {
        AppConfig c;
        c.mode = AppConfig::Mode::Headless;
        c.width = 320;
        c.height = 180;
        c.scene = "appTest";
        return c;
    }
    fs::path dir;
};

TEST_F(ApplicationTest, HeadlessRunsFramesAndShootsAtTheirTime) {
    AppConfig c = headless();
    c.frames = 90;
    // A time of -1 means the run's last frame.
    c.screenshots = {{dir / "early.png", 0.5}, {dir / "end.png", -1}};
    Application app(c);
    ASSERT_EQ(app.run(), 0);
    EXPECT_EQ(app.simulatedFrames(), 90);
    EXPECT_EQ(Time::frameCount(), 90);
    ASSERT_EQ(app.writtenScreenshots().size(), 2u);
    EXPECT_EQ(Screen::width(), 320);

    Image early = Image::loadFile(dir / "early.png");
    ASSERT_EQ(early.width(), 320);
    ASSERT_EQ(early.height(), 180);
    // Pixels are packed as RGBA: 10, 20, 30 and full alpha give 0A 14 1E FF.
    EXPECT_EQ(early.rgba(2, 2), 0x0A141EFFu);  // the camera's background
    // At 0.5 s the box has moved from x = -1 to -0.5: screen x = 160 - 0.5 * 90 = 115.
    EXPECT_EQ(early.rgba(115, 90), 0xFA0000FFu);
    EXPECT_EQ(early.rgba(160, 90), 0x0A141EFFu);
    // At the last frame (1.5 s) it is at x = 0.5: screen x = 205.
    Image end = Image::loadFile(dir / "end.png");
    EXPECT_EQ(end.rgba(205, 90), 0xFA0000FFu);
    EXPECT_EQ(end.rgba(115, 90), 0x0A141EFFu);
}

TEST_F(ApplicationTest, SecondsLimitAndDefaultLengthFromTheLastShot) {
    AppConfig c = headless();
    c.seconds = 1.0;
    Application one(c);
    ASSERT_EQ(one.run(), 0);
    EXPECT_EQ(one.simulatedFrames(), 60);

    // A second run in one test needs the clock back at zero and its scene registered again; SetUp
    // does the latter.
    test::resetEngine();
    SetUp();
    AppConfig d = headless();
    // With neither frames nor seconds set, the shot at 0.25 s fixes the length: 0.25 * 60 = 15
    // frames.
    d.screenshots = {{dir / "a.png", 0.25}};
    Application two(d);
    ASSERT_EQ(two.run(), 0);
    EXPECT_EQ(two.simulatedFrames(), 15);  // runs until the last screenshot, no further
    EXPECT_TRUE(fs::exists(dir / "a.png"));
}

// Headless, the network's answers come at a fixed frame after the request, however quickly the
// refusal arrives in wall time, and the setting is the run's only.
TEST_F(ApplicationTest, HeadlessAnswersComeAFixedNumberOfFramesAfterTheRequest) {
    // Two different delays show that the answer's frame follows the setting and not the speed of
    // the refusal.
    for (int frames : {30, 7}) {
        SCOPED_TRACE(frames);
        SceneManager::registerScene("askTest",
                                    [](Scene& s) { s.createEntity("asker").addComponent<Asker>(); });
        asked = Asked{};
        asked.url = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/x";
        AppConfig c = headless();
        c.scene = "askTest";
        c.frames = 60;
        c.headlessHttpAnswerFrames = frames;
        {
            // The block ends the Application before answerFrames is read below, where it must be
            // back at 0.
            Application app(c);
            ASSERT_EQ(app.run(), 0);
        }
        EXPECT_EQ(asked.askedAt, 0);
        EXPECT_EQ(asked.answeredAt, frames);
        EXPECT_FALSE(asked.error.empty());
        EXPECT_EQ(HttpClient::answerFrames(), 0);
        HttpClient::shutdown();
        test::resetEngine();
        SetUp();
    }
}

TEST_F(ApplicationTest, ScreenshotThatNeverHappensFailsTheRun) {
    AppConfig c = headless();
    c.frames = 10;
    // Ten frames cover about 0.17 s, and an explicit length is not stretched to reach a shot at 5
    // s. The run still completes, but returns 1 and logs the file's name.
    c.screenshots = {{dir / "late.png", 5.0}};
    Application app(c);
    LogCapture log;
    EXPECT_EQ(app.run(), 1);
    EXPECT_FALSE(fs::exists(dir / "late.png"));
    EXPECT_TRUE(log.contains("late.png"));
}

TEST_F(ApplicationTest, UnwritableScreenshotFailsTheRun) {
    AppConfig c = headless();
    c.frames = 5;
    // Nothing can be created under /proc, even by root, so the write fails; run reports that by
    // its result and does not throw.
    c.screenshots = {{"/proc/forbidden/x.png", 0.0}};
    Application app(c);
    EXPECT_EQ(app.run(), 1);
}

TEST_F(ApplicationTest, UnknownFirstSceneThrows) {
    AppConfig c = headless();
    c.scene = "missing";
    Application app(c);
    // The scene name is looked up in run, so the constructor accepts an unknown one.
    EXPECT_THROW(app.run(), std::exception);
}

AppEvent ev(AppEventType t) {
    AppEvent e;
    e.type = t;
    return e;
}

TEST(AppEventsTest, HandlersInOrderAndUnsubscribedOnDestruction) {
    // There is no fixture here to clear the process-wide state, so the test resets it at both
    // ends.
    AppEvents::reset();
    std::vector<std::string> log;
    // Declared before a so that a's handler can refer to it; it is still empty at that point.
    AppEvents::Subscription later;
    {
        auto a = AppEvents::subscribe([&](const AppEvent& e) {
            log.push_back("a" + std::to_string(static_cast<int>(e.type)));
            later.reset();  // a handler may drop another subscription
        });
        later = AppEvents::subscribe([&](const AppEvent&) { log.push_back("later"); });
        // a runs first and drops later during this very publish, so later is not called even once.
        AppEvents::publish(ev(AppEventType::FocusLost));
        EXPECT_FALSE(AppEvents::hasFocus());
        AppEvents::publish(ev(AppEventType::FocusGained));
        EXPECT_TRUE(AppEvents::hasFocus());
    }
    // a has gone out of scope, so no handler logs this event, but the background flag is kept up
    // to date without any.
    AppEvents::publish(ev(AppEventType::WillEnterBackground));
    EXPECT_TRUE(AppEvents::inBackground());
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "a3"}));
    AppEvents::reset();
}

}  // namespace
