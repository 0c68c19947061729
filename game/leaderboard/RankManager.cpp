/*
 * Fetches the world list, one pilot's score and that pilot's place as unparsed text. awake builds
 * the three addresses, getRank puts a name into two of them and starts all the reads, and SendGet
 * runs each as a routine that waits without blocking the game. GetMyRank and GetMyRanking reuse
 * the addresses getRank left behind, so it must run first for them to ask about a pilot.
 */
#include "game/leaderboard/RankManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "game/leaderboard/HttpUtils.h"

using sd::Log;

RankManager* RankManager::Instance = nullptr;

namespace {
constexpr const char* kListRoute = "/morvu/ranklist?limit=50";
constexpr const char* kScoreRoute = "/morvu/getscore?name=";
constexpr const char* kPlaceRoute = "/morvu/getRankingByName?name=";
}  // namespace

void RankManager::awake() {
    Instance = this;
    // An address set before awake wins over the one in the settings.
    if (baseUrl.empty()) baseUrl = sd::Settings::current().boardUrl;
    rankurl = baseUrl + kListRoute;
    myrankurl = baseUrl + kScoreRoute;
    myranking = baseUrl + kPlaceRoute;
}

void RankManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RankManager::getRank(const std::string& name) {
    // Encoding keeps the name one query value: "A&B" becomes "A%26B" instead of starting a second
    // parameter.
    const std::string encoded = sd::escape::percentEncode(name);
    myrankurl = baseUrl + kScoreRoute + encoded;
    myranking = baseUrl + kPlaceRoute + encoded;
    UpdataData();
}

// The three reads are independent and may finish in any order. One that fails leaves its stored
// text as it was.
void RankManager::UpdataData() {
    startRoutine(SendGet(rankurl, [this](const std::string& t) { rankListData_ = t; }));
    startRoutine(SendGet(myrankurl, [this](const std::string& t) { myRankData_ = t; }));
    startRoutine(SendGet(myranking, [this](const std::string& t) { myRankingData_ = t; }));
}

void RankManager::GetRankList(std::function<void(const std::string&)> action) {
    startRoutine(SendGet(rankurl, std::move(action)));
}
void RankManager::GetMyRank(std::function<void(const std::string&)> action) {
    startRoutine(SendGet(myrankurl, std::move(action)));
}
void RankManager::GetMyRanking(std::function<void(const std::string&)> action) {
    startRoutine(SendGet(myranking, std::move(action)));
}

sd::Routine RankManager::SendGet(std::string address, std::function<void(const std::string&)> action) {
    if (address.empty()) {
        Log::write("URL不能为空");
        co_return;
    }
    // Counts the read as out for as long as this routine lives, however it ends.
    struct Out {
        // Sharing ownership of the counter keeps it alive for the final decrement, even if the
        // manager's own reference is gone by then.
        std::shared_ptr<int> n;
        explicit Out(std::shared_ptr<int> c) : n(std::move(c)) { ++*n; }
        ~Out() { --*n; }
    } out(pending_);

    // Must be declared before the request, whose callback writes here by reference. Locals are
    // destroyed in reverse order, so the request handle goes first.
    std::optional<sd::HttpResult> answer;
    sd::HttpOptions options;
    options.timeoutSeconds = HttpUtils::kReadTimeout;
    // Destroying the handle (the routine ends with its Entity) drops an answer not yet in.
    sd::HttpRequest request =
        sd::HttpClient::getAsync(address, [&answer](const sd::HttpResult& r) { answer = r; }, options);
    co_await sd::until([&answer] { return answer.has_value(); });

    // Status 0 means no HTTP response came back, so there is only the error to log; otherwise the
    // server's body is logged with it.
    if (!answer->ok && answer->status == 0) {
        Log::write("访问失败：", answer->error);
    } else if (!answer->ok) {
        Log::write("访问失败：", answer->error, " ", answer->body);
    } else if (answer->body.empty()) {
        Log::write("返回值为空");
    } else {
        Log::write("返回数据是", answer->body);
        if (action) action(answer->body);
    }
}
