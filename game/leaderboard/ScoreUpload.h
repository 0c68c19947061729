#pragma once
// The score upload at the end of a run: asynchronous form POSTs to "/morvu/updateScoreByName"
// (HttpClient::postFormAsync), so the return home never waits. What the player should hear
// about it (a refusal's message, or "服务器连接失败，分数未上传") is given on the main thread to
// whoever listens at that moment (the robot of the scene then shown). The upload lives on its
// own, not in a scene, so leaving the scene does not stop it.
//
// The upload carries the pilot's token (BoardToken). A pilot whose name has no token yet
// (registered while offline) is registered first; the new token is saved. The upload is not
// repeated later.
#include <functional>
#include <string>

#include "engine/platform/Subscription.h"

class ScoreUpload {
public:
    static constexpr const char* kFailedText = "服务器连接失败，分数未上传";

    /// Uploads `score` for the profile's playerName to the settings' leaderboard. Does nothing
    /// (logged) when the profile has no name. Main thread.
    static void start(int score);
    /// The same against another base address.
    static void start(int score, const std::string& baseUrl);

    /// Calls `listener` on the main thread with each upload message from now on, until the
    /// Subscription goes. A message with no listener is only logged.
    static sd::Subscription onMessage(std::function<void(const std::string&)> listener);

    /// Uploads still waiting for an answer.
    static int running();
    /// Delivers answers (MainThread::drain) for up to `seconds` until every upload has
    /// finished; true when none is left. Main thread, desktop only (the game's exit, tests): a
    /// browser page cannot wait.
    static bool waitIdle(double seconds);
};
