#pragma once
// The leaderboard fetcher of the home scene. Each time the home screen opens it asks the
// server, side by side, for the top 50, the pilot's own score and the pilot's place, and keeps
// each answer's raw JSON text as it arrives; the leaderboard view (RankUI) parses them when it
// opens. A failed or empty answer is only logged and leaves the stored text as it was. Every
// read has a time-out (HttpUtils::kReadTimeout), and a request still out when the home scene
// goes is dropped with it.
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class RankManager : public sd::Behaviour {
public:
    static RankManager* Instance;

    void awake() override;
    void onDestroy() override;

    /// Completes the own-score and place addresses with the name (percent-encoded), then
    /// UpdataData. The home screen calls it on its first frame with GameData.playerName.
    void getRank(const std::string& name);
    /// Starts the three reads at once.
    void UpdataData();
    void GetRankList(std::function<void(const std::string&)> action);
    void GetMyRank(std::function<void(const std::string&)> action);
    void GetMyRanking(std::function<void(const std::string&)> action);
    /// One GET: logs "URL不能为空" for an empty address; otherwise waits for the answer and
    /// hands a non-empty body to `action` (failures and empty bodies are logged).
    sd::Routine SendGet(std::string address, std::function<void(const std::string&)> action);

    /// Reads still out (the view shows its loading indicator meanwhile).
    int pendingRequests() const { return *pending_; }
    bool loading() const { return *pending_ > 0; }

    /// The last answers as raw JSON text ("" until one arrives).
    const std::string& RankListdata() const { return rankListData_; }
    const std::string& MyRankdata() const { return myRankData_; }
    const std::string& Myranking() const { return myRankingData_; }

    std::string playerName = "手机测";  // not read
    std::string rankurl;    // the list route (set at creation from the settings' base address)
    std::string myrankurl;  // the own-score route, completed with the name by getRank
    std::string myranking;  // the place route, completed with the name by getRank
    /// The leaderboard's base address; empty: the settings' board_url.
    std::string baseUrl;

private:
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
    std::string rankListData_, myRankData_, myRankingData_;
};
