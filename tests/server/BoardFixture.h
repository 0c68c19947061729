#pragma once
// A test fixture that runs the real leaderboard server, over SQLite or over a private
// Redis, and speaks HTTP to it with form bodies and queries encoded as the game does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Processes.h"

namespace sd::board::test {

enum class Backend { Sqlite, Redis };
std::string backendName(const ::testing::TestParamInfo<Backend>& info);
inline void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Sqlite ? "Sqlite" : "Redis");
}

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    int status = 0;  // 0: no answer at all (connection refused or cut)
    nlohmann::json body;
    std::string retryAfter;
    int code() const {
        return body.is_object() && body.contains("code") ? body["code"].get<int>() : -1;
    }
};

/// "k=v&k2=v2", each part percent-encoded, in the order given.
std::string formBody(const Fields& fields);
Answer request(httplib::Client& client, const std::string& method, const std::string& path,
               const std::string& body = {});

class BoardFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;

    /// --db in the test folder, or --redis with the private Redis.
    std::vector<std::string> storeArgs() const;
    /// Starts (or restarts) the server on the store; rate limits off unless `extra` sets them.
    BoardProcess& startBoard(std::vector<std::string> extra = {});

    Answer post(const std::string& path, const Fields& fields);
    Answer postRaw(const std::string& path, const std::string& body);
    Answer get(const std::string& path, const Fields& query = {});
    /// Registers a name that must be accepted; returns its token.
    std::string registerName(const std::string& name);
    Answer upload(const std::string& name, std::int64_t score, const std::string& token);

    TempDir dir_;
    std::unique_ptr<RedisProcess> redis_;
    std::unique_ptr<BoardProcess> board_;
};

}  // namespace sd::board::test
