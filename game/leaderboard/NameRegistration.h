#pragma once
// Registers the pilot's name with the leaderboard, from the name console: an asynchronous form
// POST (the terminal goes on drawing and waits for the answer, at most
// HttpUtils::kRegisterTimeout seconds for each of connecting, sending and reading; in a browser
// for the whole request). On the answer, on the main thread: a success keeps the upload token
// the server hands out (BoardToken); a success or a failure to reach the server takes the name
// into the profile and saves it; a refusal leaves the profile alone so the pilot can type again.
// Then the caller's callback hears the outcome. Dropping the returned handle before the answer
// drops the registration too (nothing saved: the pilot types the name again next time).
#include <functional>
#include <string>

#include "engine/platform/HttpClient.h"

class NameRegistration {
public:
    enum class Kind {
        Registered,  // the server took the name; `id` is the registration number
        Refused,     // the server refused the name; `message` says why
        Offline,     // no answer; the name is kept locally, the upload registers it later
    };
    struct Result {
        Kind kind = Kind::Offline;
        std::string id;       // Registered only
        std::string message;  // what the robot says
    };
    using Done = std::function<void(const Result&)>;

    static constexpr const char* kOfflineText = "网络出错，未注册线上排行榜";

    /// Sends the name to "/morvu/setname" on the leaderboard's base address (the settings').
    static sd::HttpRequest registerName(const std::string& name, Done onDone);
    /// The same against another base address ("http://127.0.0.1:47600").
    static sd::HttpRequest registerName(const std::string& name, const std::string& baseUrl,
                                        Done onDone);
    /// What the server's answer (or its absence) means for `name`, applied to the profile as
    /// described above. Main thread.
    static Result settle(const std::string& name, const sd::HttpResult& answer);
    /// "第 [" + id + "] 位宇航员已注册".
    static std::string registeredText(const std::string& id);
};
