#include "game/leaderboard/ScoreUpload.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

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

// Counts the uploads still out, for the game's exit and for tests. The threads themselves
// belong to HttpClient, which joins them; a worker touches this counter as its last step, so it
// is never destroyed (a static destroyed at exit before HttpClient has joined would be touched
// after its end).
struct Workers {
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
};

Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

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

struct Outcome {
    std::optional<std::string> message;   // what the player hears, if anything
    std::optional<std::string> newToken;  // a token from a late registration, to keep
    std::optional<std::string> failure;   // for the log (written on the main thread)
};

// The worker's whole job; only values in, values out.
Outcome upload(const std::string& base, const std::string& name, int score,
               std::optional<std::string> token) {
    Outcome out;
    try {
        if (!token) {
            AjaxResult reg = HttpUtils::formAjaxResult(
                HttpUtils::Post(base + "/morvu/setname", {{"name", name}}, HttpUtils::kUploadTimeout));
            if (reg.code() != 0 || reg.token().empty()) {
                out.message = reg.msg().empty() ? std::string(ScoreUpload::kFailedText) : reg.msg();
                return out;
            }
            token = reg.token();
            out.newToken = token;
        }
        AjaxResult r = HttpUtils::formAjaxResult(HttpUtils::Post(
            base + "/morvu/updateScoreByName",
            {{"name", name}, {"score", std::to_string(score)}, {"token", *token}},
            HttpUtils::kUploadTimeout));
        if (r.code() != 0) out.message = r.msg();
    } catch (const std::exception& e) {
        out.failure = e.what();
        out.message = ScoreUpload::kFailedText;
    }
    return out;
}

}  // namespace

void ScoreUpload::start(int score) { start(score, sd::Settings::current().boardUrl); }

void ScoreUpload::start(int score, const std::string& baseUrl) {
    const std::string name = GameData::Instance().playerName;
    if (name.empty()) {
        Log::write("没有宇航员名字，分数未上传");
        return;
    }
    std::optional<std::string> token = BoardToken::forName(name);
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        ++w.running;
    }
    sd::HttpClient::inBackground([base = baseUrl, name, score, token = std::move(token),
                                  &w]() mutable {
        Outcome out = upload(base, name, score, std::move(token));
        sd::MainThread::post([name, out] {
            if (out.failure) Log::write("分数上传失败：", *out.failure);
            if (out.newToken) BoardToken::save(name, *out.newToken);
            if (out.message) deliver(*out.message);
        });
        std::lock_guard lock(w.mutex);
        --w.running;
        w.finished.notify_all();
    });
}

sd::Subscription ScoreUpload::onMessage(std::function<void(const std::string&)> listener) {
    int id = ++nextListener;
    listeners()[id] = std::move(listener);
    return sd::Subscription([id] { listeners().erase(id); });
}

int ScoreUpload::running() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    return w.running;
}

bool ScoreUpload::waitIdle(double seconds) {
    Workers& w = workers();
    std::unique_lock lock(w.mutex);
    return w.finished.wait_for(lock, std::chrono::duration<double>(seconds),
                               [&w] { return w.running == 0; });
}
