#include "tests/game_support/GameSceneFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "content/GameContent.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

namespace sd::test {

namespace {
Settings& savedSettings() {
    static Settings s;
    return s;
}
}  // namespace

void GameSceneFixture::SetUp() {
    SceneManager::unloadAll();
    Time::reset();
    Random::seed(20261222);
    Input::reset();
    clock = std::make_shared<FixedClock>(LocalDateTime{2026, 12, 22, 20, 0, 0, 2});
    Clock::install(clock);
    DataFolder::setPath(dataDir.path());
    // The home screen asks the leaderboard at once: never a developer's real one (a closed
    // loopback port answers "refused" at once). Leaderboard tests start their own.
    savedSettings() = Settings::current();
    Settings s = Settings::current();
    s.boardUrl = "http://127.0.0.1:1";
    Settings::install(s);
    PlayerData::resetShared();
    GameData::resetShared();
    GameSet::resetShared();
    PlayerPrefs::resetShared();
    CountData::resetShared();
    SaveSystem::Instance().forgetReads();
    // As if this process had shown its logo splash already: the home screen opens at once.
    // The splash's own tests clear it.
    SaveSystem::Instance().isLogo = true;
    AwakeBoxItemManger::Instance().boxItems.clear();
    content::registerGameContent();
}

void GameSceneFixture::TearDown() {
    SceneManager::unloadAll();
    // Requests still out end here, not while the process exits under their feet.
    HttpClient::setAnswerFrames(0);
    HttpClient::shutdown();
    MainThread::clear();
    Settings::install(savedSettings());
    Input::reset();
    detail::beginInputFrame();
    Clock::install(nullptr);
    DataFolder::setPath({});
    Time::reset();
}

void GameSceneFixture::writeProfile(bool tutorialDone) {
    GameData g;
    g.normalSkin = true;
    g.isEndHelp = tutorialDone;
    SaveSystem::Instance().Save_Game_Data(g);
}

void GameSceneFixture::freshLaunch() {
    SceneManager::unloadAll();
    Time::reset();
    Input::reset();
    for (const auto& f : std::filesystem::directory_iterator(dataDir.path())) std::filesystem::remove_all(f.path());
    PlayerData::resetShared();
    GameData::resetShared();
    GameSet::resetShared();
    PlayerPrefs::resetShared();
    CountData::resetShared();
    SaveSystem::Instance().forgetReads();
    SaveSystem::Instance().isLogo = false;
}

Scene& GameSceneFixture::load(const std::string& name) { return SceneManager::loadNow(name); }
// As the application loop does: the input queued so far becomes this frame's state first, and
// the results of background work (HTTP answers, at their fixed frame when a test has set
// HttpClient::setAnswerFrames) reach the game before the frame.
void GameSceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        detail::beginInputFrame();
        HttpClient::beginFrame();
        MainThread::drain();
        SceneManager::frame();
    }
}
bool GameSceneFixture::framesUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void GameSceneFixture::seconds(float s) {
    frames(std::max(1, static_cast<int>(std::lround(s / Time::frameDuration()))));
}

}  // namespace sd::test
