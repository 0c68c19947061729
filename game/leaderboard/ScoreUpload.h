#pragma once
// The score upload at the end of a run. The blocking POST to "/morvu/updateScoreByName" runs on
// one of HttpClient's worker threads (joined by HttpClient::shutdown), so the return home never
// waits; what the player should hear about it (a refusal's message, or "服务器连接失败，分数未上传")
// is handed to the main thread and given there to whoever listens at that moment (the robot of
// the scene then shown). The worker holds only copies of the name, the score and the token: it
// never touches a scene object, so a scene that has gone meanwhile is never reached.
//
// The upload carries the pilot's token (BoardToken). A pilot whose name has no token yet
// (registered while offline) is registered on the same thread first; the new token is saved on
// the main thread. The upload is not repeated later.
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

    /// Uploads whose worker is still running.
    static int running();
    /// Waits up to `seconds` for every worker to finish; true when none is left.
    static bool waitIdle(double seconds);
};
