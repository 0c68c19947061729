/*
 * Turns test calls into form-encoded HTTP requests and the replies into Answer values. SetUp
 * chooses the store, startBoard launches the server on it, and the request helpers then open a
 * client from board_, so startBoard has to run before them. The store belongs to the fixture, not
 * to the server process, which is why a second startBoard finds the data of the first.
 */
#include "BoardFixture.h"

#include <httplib.h>

#include <algorithm>

#include "server/FormFields.h"

namespace sd::board::test {

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Redis";
}

std::string formBody(const Fields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += FormFields::encode(k) + "=" + FormFields::encode(v);
    }
    return out;
}

Answer request(httplib::Client& client, const std::string& method, const std::string& path,
               const std::string& body) {
    // Any method other than POST goes out as a GET, and its body is dropped.
    httplib::Result res = method == "POST"
                              ? client.Post(path.c_str(), body, "application/x-www-form-urlencoded")
                              : client.Get(path.c_str());
    Answer a;
    // Without a reply, status stays 0 and code() gives -1.
    if (!res) return a;
    a.status = res->status;
    a.retryAfter = res->get_header_value("Retry-After");
    // With exceptions off, a body that is not JSON parses to a discarded value, for which code()
    // also gives -1.
    a.body = nlohmann::json::parse(res->body, nullptr, false);
    return a;
}

void BoardFixture::SetUp() {
    if (GetParam() == Backend::Redis) {
        if (!RedisProcess::available()) GTEST_SKIP() << "redis-server is not installed";
        redis_ = std::make_unique<RedisProcess>(dir_);
    }
}

std::vector<std::string> BoardFixture::storeArgs() const {
    if (redis_) return {"--redis", redis_->url()};
    return {"--db", dir_.file("board.db")};
}

BoardProcess& BoardFixture::startBoard(std::vector<std::string> extra) {
    // The old process object goes first, so two servers never share the store.
    board_.reset();
    std::vector<std::string> args = storeArgs();
    for (const char* flag : {"--read-rate", "--write-rate"})
        if (std::find(extra.begin(), extra.end(), flag) == extra.end())
            args.insert(args.end(), {flag, "0"});
    args.insert(args.end(), extra.begin(), extra.end());
    board_ = std::make_unique<BoardProcess>(dir_, args);
    return *board_;
}

Answer BoardFixture::post(const std::string& path, const Fields& fields) {
    return postRaw(path, formBody(fields));
}

Answer BoardFixture::postRaw(const std::string& path, const std::string& body) {
    auto c = board_->client();
    return request(*c, "POST", path, body);
}

Answer BoardFixture::get(const std::string& path, const Fields& query) {
    auto c = board_->client();
    std::string target = path;
    if (!query.empty()) target += "?" + formBody(query);
    return request(*c, "GET", target);
}

std::string BoardFixture::registerName(const std::string& name) {
    Answer a = post("/morvu/setname", {{"name", name}});
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), 0) << name << ": " << a.body.dump();
    if (a.code() != 0) return {};
    return a.body["token"].get<std::string>();
}

Answer BoardFixture::upload(const std::string& name, std::int64_t score, const std::string& token) {
    return post("/morvu/updateScoreByName",
                {{"name", name}, {"score", std::to_string(score)}, {"token", token}});
}

}  // namespace sd::board::test
