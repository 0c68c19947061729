#include "game/leaderboard/ScoreUpload.h"

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "game/leaderboard/AjaxResult.h"
#include "game/leaderboard/BoardToken.h"
#include "game/leaderboard/HttpUtils.h"
#include "game/profile/GameData.h"

using sd::Log;

namespace {

// Main-thread listeners of the upload messages.
std::map<int, std::function<void(const std::string&)>>& listeners() {
    static std::map<int, std::function<void(const std::string&)>> l;
    return l;
}
int nextListener = 0;

void deliver(const std::string& message) {
    if (listeners().empty()) {
        Log::write("分数上传：", message);
        return;
    }
    auto copy = listeners();  // a listener may unsubscribe while it runs
    for (auto& [id, fn] : copy) fn(message);
}

// One upload: what it sends, and its request now out (the registration, then the score).
struct Upload {
    std::string base;
    std::string name;
    int score = 0;
    std::optional<std::string> token;
    sd::HttpRequest request;
};

// Uploads by id, main thread only. An entry goes when its upload ends; one whose request was
// cancelled (HttpClient::shutdown) is cleared at the next start.
std::map<int, Upload>& uploads() {
    static std::map<int, Upload> u;
    return u;
}
int nextUpload = 0;

void end(int id, const std::optional<std::string>& message) {
    uploads().erase(id);
    if (message) deliver(*message);
}

void failed(int id, const char* what) {
    Log::write("分数上传失败：", what);
    end(id, std::string(ScoreUpload::kFailedText));
}

void sendScore(int id) {
    Upload& u = uploads().at(id);
    u.request = sd::HttpClient::postFormAsync(
        u.base + "/morvu/updateScoreByName",
        {{"name", u.name}, {"score", std::to_string(u.score)}, {"token", *u.token}},
        [id](const sd::HttpResult& answer) {
            try {
                AjaxResult r = HttpUtils::ajaxAnswer(answer);
                end(id, r.code() != 0 ? std::optional<std::string>(r.msg()) : std::nullopt);
            } catch (const HttpUtils::Error& e) {
                failed(id, e.what());
            }
        },
        HttpUtils::options(HttpUtils::kUploadTimeout));
}

// A pilot registered while offline has no token yet: the name is registered first.
void registerFirst(int id) {
    Upload& u = uploads().at(id);
    u.request = sd::HttpClient::postFormAsync(
        u.base + "/morvu/setname", {{"name", u.name}},
        [id](const sd::HttpResult& answer) {
            auto it = uploads().find(id);
            if (it == uploads().end()) return;
            try {
                AjaxResult reg = HttpUtils::ajaxAnswer(answer);
                if (reg.code() != 0 || reg.token().empty()) {
                    end(id, reg.msg().empty() ? std::string(ScoreUpload::kFailedText) : reg.msg());
                    return;
                }
                BoardToken::save(it->second.name, reg.token());
                it->second.token = reg.token();
            } catch (const HttpUtils::Error& e) {
                failed(id, e.what());
                return;
            }
            sendScore(id);
        },
        HttpUtils::options(HttpUtils::kUploadTimeout));
}

}  // namespace

void ScoreUpload::start(int score) { start(score, sd::Settings::current().boardUrl); }

void ScoreUpload::start(int score, const std::string& baseUrl) {
    const std::string name = GameData::Instance().playerName;
    if (name.empty()) {
        Log::write("没有宇航员名字，分数未上传");
        return;
    }
    std::erase_if(uploads(), [](const auto& entry) { return !entry.second.request.pending(); });
    const int id = ++nextUpload;
    Upload& u = uploads()[id];
    u.base = baseUrl;
    u.name = name;
    u.score = score;
    u.token = BoardToken::forName(name);
    if (u.token)
        sendScore(id);
    else
        registerFirst(id);
}

sd::Subscription ScoreUpload::onMessage(std::function<void(const std::string&)> listener) {
    int id = ++nextListener;
    listeners()[id] = std::move(listener);
    return sd::Subscription([id] { listeners().erase(id); });
}

int ScoreUpload::running() {
    int n = 0;
    for (const auto& [id, u] : uploads()) n += u.request.pending() ? 1 : 0;
    return n;
}

bool ScoreUpload::waitIdle(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // An answer not yet delivered keeps its upload running, so nothing of ours waits in the
    // main thread's queue once none is running (and with none, nothing else is drained).
    while (running() > 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sd::MainThread::drain();
    }
    return true;
}
