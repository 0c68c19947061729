// Cross-origin answers for the web build, against the real server: only the configured
// origins get Access-Control headers (on every answer, refusals too, so the page can read
// why), their preflights are answered, and every other origin, or a server given none,
// gets no Access-Control header at all.
#include <httplib.h>
#include <sys/wait.h>

#include "BoardFixture.h"

using namespace sd::board::test;

namespace {

// Written as a browser sends an origin: lower case, no trailing slash, and the port named when it
// is not the scheme's default.
constexpr const char* kGame = "https://play.example.com";
constexpr const char* kLocal = "http://127.0.0.1:8080";

class CrossOriginAnswers : public BoardFixture {
protected:
    // The request as a browser sends it; an empty origin sends none.
    httplib::Result send(const std::string& method, const std::string& path,
                         const std::string& origin, const std::string& preflightMethod = {}) {
        httplib::Headers h;
        if (!origin.empty()) h.emplace("Origin", origin);
        // An OPTIONS request counts as a preflight by naming the method it asks for; left empty, a
        // bare OPTIONS goes out, which the table expects to be refused with 405.
        if (!preflightMethod.empty()) {
            h.emplace("Access-Control-Request-Method", preflightMethod);
            h.emplace("Access-Control-Request-Headers", "content-type");
        }
        auto c = board_->client();
        if (method == "OPTIONS") return c->Options(path.c_str(), h);
        // The body is fixed: once "taken" is registered, a POST to setname is refused and leaves
        // the store as it was.
        if (method == "POST")
            return c->Post(path.c_str(), h, "name=taken", "application/x-www-form-urlencoded");
        return c->Get(path.c_str(), h);
    }
    static int accessControlHeaders(const httplib::Response& res) {
        int n = 0;
        // rfind with position 0 matches at the start of the name alone, so this is a prefix test
        // whose true adds 1.
        for (const auto& [k, v] : res.headers) n += k.rfind("Access-Control-", 0) == 0;
        return n;
    }
};

TEST_P(CrossOriginAnswers, OnlyTheConfiguredOriginsAreAnsweredForThePage) {
    // Two origins, comma-separated as the setting takes them; the second written with a
    // capital and a slash, as someone may type it.
    startBoard({"--allow-origin", std::string(kGame) + ",HTTP://127.0.0.1:8080/"});
    // Registered first, so that getscore has a player to find and each later setname is a refusal.
    registerName("taken");

    // Status and allowed vary separately: a read from another site still gets its 200, just
    // without the headers, while a 404 for the game carries them. Refused names also come back as
    // 200, with the reason in the JSON code.
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        std::string origin;
        const char* preflight;  // Access-Control-Request-Method, or ""
        int status;
        bool allowed;  // answered with Access-Control-Allow-Origin: origin
    } cases[] = {
        {"read from the game", "GET", "/morvu/ranklist", kGame, "", 200, true},
        {"read from the second origin", "GET", "/morvu/getscore?name=taken", kLocal, "", 200, true},
        {"refusal to the game", "POST", "/morvu/setname", kGame, "", 200, true},
        {"unknown route from the game", "GET", "/nowhere", kGame, "", 404, true},
        {"another site", "GET", "/morvu/ranklist", "https://evil.example", "", 200, false},
        {"the game's host on another port", "GET", "/morvu/ranklist",
         "https://play.example.com:8443", "", 200, false},
        {"the game's host over http", "GET", "/morvu/ranklist", "http://play.example.com", "",
         200, false},
        {"a look-alike host", "GET", "/morvu/ranklist", "https://play.example.com.evil.example",
         "", 200, false},
        {"an opaque origin", "GET", "/morvu/ranklist", "null", "", 200, false},
        {"no origin", "GET", "/morvu/ranklist", "", "", 200, false},
        {"a write from another site", "POST", "/morvu/setname", "https://evil.example", "", 200,
         false},
        {"preflight of a write", "OPTIONS", "/morvu/setname", kGame, "POST", 204, true},
        {"preflight of a read", "OPTIONS", "/morvu/getRankingByName", kLocal, "GET", 204, true},
        {"preflight from another site", "OPTIONS", "/morvu/setname", "https://evil.example",
         "POST", 405, false},
        {"preflight without an origin", "OPTIONS", "/morvu/setname", "", "POST", 405, false},
        {"preflight of an unknown route", "OPTIONS", "/nowhere", kGame, "POST", 404, true},
        {"OPTIONS that is no preflight", "OPTIONS", "/morvu/setname", kGame, "", 405, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto res = send(k.method, k.path, k.origin, k.preflight);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, k.status);
        // Expected on unanswered origins too: a cache that ignored Origin could hand one site's
        // copy, without the headers, to the game.
        EXPECT_EQ(res->get_header_value("Vary"), "Origin");
        if (!k.allowed) {
            EXPECT_EQ(accessControlHeaders(*res), 0);
            continue;
        }
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), k.origin);
        EXPECT_FALSE(res->has_header("Access-Control-Allow-Credentials"));
        // In the table 204 stands for a granted preflight alone. The methods listed are those of
        // the route, so setname gives "POST" and getRankingByName gives "GET, HEAD".
        if (k.status == 204) {
            std::string methods = res->get_header_value("Access-Control-Allow-Methods");
            EXPECT_EQ(methods, std::string(k.preflight) == "POST" ? "POST" : "GET, HEAD");
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
            EXPECT_EQ(res->get_header_value("Access-Control-Max-Age"), "600");
            // HTTP forbids Content-Length on a 204.
            EXPECT_FALSE(res->has_header("Content-Length"));
            EXPECT_EQ(res->body, "");
        } else {
            // The page may read why it was held back (429 and its Retry-After).
            EXPECT_EQ(res->get_header_value("Access-Control-Expose-Headers"), "Retry-After");
        }
    }
    // The page's own refusal carried its message.
    auto taken = send("POST", "/morvu/setname", kGame);
    ASSERT_TRUE(taken);
    // Compared as raw text, so the match depends on the JSON having no space after the colon.
    EXPECT_NE(taken->body.find("\"code\":1001"), std::string::npos) << taken->body;
}

// With no origins configured even a full preflight gets the plain 405, and Vary is absent because
// the answer no longer depends on who asks.
TEST_P(CrossOriginAnswers, WithoutTheSettingNoAnswerCarriesThem) {
    startBoard();
    for (const char* method : {"GET", "OPTIONS"}) {
        SCOPED_TRACE(method);
        auto res = send(method, "/morvu/ranklist", kGame, method == std::string("OPTIONS") ? "GET" : "");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, method == std::string("GET") ? 200 : 405);
        EXPECT_EQ(accessControlHeaders(*res), 0);
        EXPECT_FALSE(res->has_header("Vary"));
    }
}

// Each value breaks the scheme, host and optional port form in its own way: a wildcard, no scheme,
// a path, another scheme, an empty host, a port above 65535, a space in the host. The program is
// run directly instead of through startBoard, since here it has to exit by itself and its exit
// status and error text are what is checked.
TEST_P(CrossOriginAnswers, ASettingThatIsNoOriginStopsTheStart) {
    for (const char* bad : {"*", "play.example.com", "https://play.example.com/game", "ftp://x",
                            "https://", "https://a:99999", "https://a b"}) {
        SCOPED_TRACE(bad);
        ChildProcess board({SD_BOARD_EXE, "--port", "0", "--db", dir_.file("board.db"),
                            "--allow-origin", bad},
                           dir_.file("bad.out"), dir_.file("bad.err"));
        int status = board.wait();
        // WEXITSTATUS has a meaning only after a normal exit, so a server ended by a signal does
        // not pass as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
        EXPECT_NE(readFile(dir_.file("bad.err")).find("--allow-origin"), std::string::npos);
        // Removed so that the message for one value cannot satisfy the check for the next.
        std::remove(dir_.file("bad.err").c_str());
    }
}

// One store is enough here, as the checks concern headers and start-up arguments; the suite
// therefore runs without Redis installed.
INSTANTIATE_TEST_SUITE_P(Http, CrossOriginAnswers, ::testing::Values(Backend::Sqlite),
                         backendName);

}  // namespace
