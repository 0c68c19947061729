// The five routes against the real server, on both stores: registration, best-only
// uploads, forged uploads, the order of the board (ties to the earlier best, places from
// 0), the list's limit, and the refusals the game shows.
#include <httplib.h>

#include <limits>
#include <map>
#include <set>
#include <thread>

#include "BoardFixture.h"
#include "RawConnection.h"

using namespace sd::board::test;

namespace {

// Drives a running board over HTTP, on SQLite and again on Redis, and checks the HTTP status, the
// answer code and the JSON body together. SetUp starts the board before a test body runs; the body
// then registers names, keeps the tokens that come back, sends them with uploads and reads the
// outcome through the score, place and list routes. The helpers compare those reads with each
// other, so a disagreement between them fails as well as a wrong value. Expected ids, places and
// list sizes count on a test beginning with an empty board.
class Routes : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the derived SetUp would go on and start a board for a skipped backend.
        if (IsSkipped()) return;
        startBoard();
    }

    // The place of a name as each of the three reads tells it; they must agree.
    std::int64_t placeOf(const std::string& name) {
        Answer mine = get("/morvu/getscore", {{"name", name}});
        Answer place = get("/morvu/getRankingByName", {{"name", name}});
        EXPECT_EQ(mine.code(), 0) << name;
        EXPECT_EQ(place.code(), 0) << name;
        EXPECT_EQ(mine.body["data"]["ranking"], place.body["data"]) << name;
        // The list holds at most 100 rows, so a name further down is not found, inList stays -1
        // and the comparison is left out; the other two reads must still agree.
        Answer list = get("/morvu/ranklist", {{"limit", "100"}});
        std::int64_t inList = -1;
        for (std::size_t i = 0; i < list.body["data"].size(); ++i)
            if (list.body["data"][i]["name"] == name) inList = static_cast<std::int64_t>(i);
        if (inList >= 0) {
            EXPECT_EQ(inList, place.body["data"].get<std::int64_t>()) << name;
        }
        // The place counts from 0, the same base as the row index in the list, which is why the
        // two can be compared directly.
        return place.body["data"].get<std::int64_t>();
    }

    std::vector<std::string> listNames(const std::string& limit = "100") {
        std::vector<std::string> names;
        Answer list = get("/morvu/ranklist", {{"limit", limit}});
        for (const auto& row : list.body["data"]) names.push_back(row["name"].get<std::string>());
        return names;
    }
};

TEST_P(Routes, RegistrationGivesNumberAndTokenAndKeepsTheNameExactly) {
    // The name mixes multi-byte characters, a space and an ampersand, so a mistake in form
    // encoding or decoding would change it or split the field.
    Answer first = post("/morvu/setname", {{"name", "测试 a&b"}});
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.code(), 0);
    EXPECT_EQ(first.body["msg"], "成功");
    // Ids are numbers handed out from 1 but travel as JSON strings, unlike score and ranking
    // below, which are compared as numbers.
    EXPECT_EQ(first.body["id"], "1");
    ASSERT_TRUE(first.body["token"].is_string());
    EXPECT_EQ(first.body["token"].get<std::string>().size(), 32u);

    Answer second = post("/morvu/setname", {{"name", "abc"}});
    EXPECT_EQ(second.body["id"], "2");
    EXPECT_NE(second.body["token"], first.body["token"]);

    Answer again = post("/morvu/setname", {{"name", "测试 a&b"}});
    EXPECT_EQ(again.status, 200);  // a refusal the game shows, so not an HTTP error
    EXPECT_EQ(again.code(), 1001);
    EXPECT_EQ(again.body["msg"], "这个名字已被其他宇航员使用，请换一个");
    // A refusal keeps the id key with an empty value and leaves the token key out altogether.
    EXPECT_EQ(again.body["id"], "");
    EXPECT_FALSE(again.body.contains("token"));

    // The name arrives unchanged through the query as well, "+" or %20 for the space.
    Answer mine = get("/morvu/getscore", {{"name", "测试 a&b"}});
    EXPECT_EQ(mine.code(), 0);
    EXPECT_EQ(mine.body["data"]["name"], "测试 a&b");
    EXPECT_EQ(mine.body["data"]["id"], "1");
    // A name without an upload is already on the board with score 0, so it has a place as well.
    EXPECT_EQ(mine.body["data"]["score"], 0);
    EXPECT_EQ(mine.body["data"]["ranking"], 0);
    // The path is written out already encoded: %26 has to stand for the ampersand, since a bare
    // one would end the field after "a".
    Answer plus = get("/morvu/getRankingByName?name=%E6%B5%8B%E8%AF%95+a%26b");
    EXPECT_EQ(plus.code(), 0);
    EXPECT_EQ(plus.body["data"], 0);
    // Both names have score 0, so the earlier registration comes first.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"测试 a&b", "abc"}));
}

TEST_P(Routes, RefusesBadNames) {
    struct Case {
        std::string name;
        const char* msg;
    } cases[] = {
        {"  x", "名字不能只有空格，首尾也不能是空格"},
        {"x  ", "名字不能只有空格，首尾也不能是空格"},
        {"   ", "名字不能只有空格，首尾也不能是空格"},
        {"abcdefghijklmnopq", "名字需为1到16个字"},  // 17 characters
        {"一二三四五六七八九十一二三四五六七", "名字需为1到16个字"},
        {"", "名字需为1到16个字"},
        {"a\tb", "名字含有无法使用的字符"},
        {"\xff\xfe", "名字含有无法使用的字符"},
    };
    // The cases share status 200 and code 1002; only the message tells the reasons apart. Length
    // counts characters, not bytes: the 17 Chinese characters take 51 bytes, and the 16 accepted
    // below still take 48.
    for (const auto& c : cases) {
        Answer a = post("/morvu/setname", {{"name", c.name}});
        EXPECT_EQ(a.status, 200) << c.name;
        EXPECT_EQ(a.code(), 1002) << c.name;
        EXPECT_EQ(a.body["msg"], c.msg) << c.name;
    }
    // A missing field is a protocol error with status 400, not a refusal about the name, and a
    // repeated field is refused with 1007 rather than one of its values being picked.
    EXPECT_EQ(post("/morvu/setname", {{"nom", "x"}}).status, 400);
    EXPECT_EQ(post("/morvu/setname", {{"name", "x"}, {"name", "y"}}).code(), 1007);
    // Sixteen characters are fine, and nothing above was registered.
    registerName("一二三四五六七八九十一二三四五六");
    // The single row is the sixteen-character name; a refused name, or the "x" or "y" of the
    // doubled field, would raise the count.
    EXPECT_EQ(listNames().size(), 1u);
}

TEST_P(Routes, KeepsOnlyTheBestScore) {
    std::string token = registerName("abc");
    EXPECT_EQ(upload("abc", 120, token).code(), 0);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "abc"}}).body["data"]["score"], 120);
    Answer lower = upload("abc", 80, token);
    EXPECT_EQ(lower.code(), 0);  // a success that changes nothing
    EXPECT_EQ(lower.body["msg"], "成功");
    EXPECT_EQ(get("/morvu/getscore", {{"name", "abc"}}).body["data"]["score"], 120);
    // 2147483647 is the largest score the rules accept, so this shows it passes through store and
    // JSON without wrapping or rounding.
    EXPECT_EQ(upload("abc", 2147483647, token).code(), 0);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "abc"}}).body["data"]["score"], 2147483647);
}

TEST_P(Routes, RefusesForgedAndMalformedUploads) {
    std::string mine = registerName("mine");
    std::string other = registerName("other");
    // A small real score goes in first; had one of the 999 uploads below been accepted, the final
    // read would no longer give 10.
    ASSERT_EQ(upload("mine", 10, mine).code(), 0);
    struct Case {
        Fields fields;
        int code;
    } cases[] = {
        {{{"name", "mine"}, {"score", "999"}, {"token", other}}, 1005},  // someone else's token
        {{{"name", "mine"}, {"score", "999"}, {"token", std::string(32, '0')}}, 1005},
        {{{"name", "mine"}, {"score", "999"}, {"token", "xyz"}}, 1005},
        {{{"name", "mine"}, {"score", "999"}}, 1005},  // no token
        {{{"name", "nobody"}, {"score", "5"}, {"token", mine}}, 1003},
        {{{"name", "mine"}, {"score", "-1"}, {"token", mine}}, 1004},
        {{{"name", "mine"}, {"score", "2147483648"}, {"token", mine}}, 1004},
        {{{"name", "mine"}, {"score", "1.5"}, {"token", mine}}, 1004},
        {{{"name", "mine"}, {"score", "12abc"}, {"token", mine}}, 1004},
        {{{"name", "mine"}, {"score", ""}, {"token", mine}}, 1004},
        {{{"name", "mine"}, {"token", mine}}, 1007},
    };
    for (const auto& c : cases) {
        // The order of checks shows here: an unknown name gives 1003 even with a token that
        // belongs to another pilot, while a known name with that same kind of token gives 1005.
        Answer a = post("/morvu/updateScoreByName", c.fields);
        EXPECT_EQ(a.code(), c.code) << formBody(c.fields);
        if (c.code != 1007) {
            EXPECT_EQ(a.status, 200) << formBody(c.fields);
        }
    }
    // The messages are checked by index into the table: 0 is a wrong token, 4 an unknown name, 5 a
    // bad score. Rows added before these shift the indexes, so add new ones at the end.
    Answer forged = post("/morvu/updateScoreByName", cases[0].fields);
    EXPECT_EQ(forged.body["msg"], "身份校验失败，分数未记录");
    EXPECT_EQ(post("/morvu/updateScoreByName", cases[4].fields).body["msg"], "没有找到这位宇航员");
    EXPECT_EQ(post("/morvu/updateScoreByName", cases[5].fields).body["msg"], "分数无效");
    EXPECT_EQ(get("/morvu/getscore", {{"name", "mine"}}).body["data"]["score"], 10);
}

TEST_P(Routes, TiesGoToTheEarlierBestInAllThreeReads) {
    std::map<std::string, std::string> tokens;
    // Registration runs from a to e, while b uploads before a, so an order by registration or by
    // name would put a before b and fail. The pilot e never uploads and stays last with 0.
    for (const char* n : {"a", "b", "c", "d", "e"}) tokens[n] = registerName(n);
    upload("b", 50, tokens["b"]);
    upload("a", 50, tokens["a"]);
    upload("c", 70, tokens["c"]);
    upload("d", 50, tokens["d"]);
    upload("b", 40, tokens["b"]);  // not better: b keeps its earlier 50
    EXPECT_EQ(listNames(), (std::vector<std::string>{"c", "b", "a", "d", "e"}));
    std::int64_t expected = 0;
    // Walks the expected order with places 0 to 4, so placeOf checks the three reads for each of
    // the five names.
    for (const char* n : {"c", "b", "a", "d", "e"}) EXPECT_EQ(placeOf(n), expected++) << n;

    // The time that breaks a tie is that of the new best, not of the first upload: a joins c at 70
    // but lands behind it, and passes b, which stays at 50.
    upload("a", 70, tokens["a"]);  // reaches 70 after c did
    EXPECT_EQ(listNames(), (std::vector<std::string>{"c", "a", "b", "d", "e"}));
    EXPECT_EQ(placeOf("a"), 1);
    EXPECT_EQ(placeOf("e"), 4);
}

TEST_P(Routes, ListLimitIsBoundedFromOneToAHundred) {
    // There must be more than 100 names, or a limit of 101 could not show that the list is capped.
    for (int i = 0; i < 105; ++i) registerName("p" + std::to_string(i));
    struct Case {
        std::string limit;
        int status;
        std::size_t rows;
    } cases[] = {
        {"1", 200, 1},        {"50", 200, 50}, {"100", 200, 100}, {"101", 200, 100},
        {"100000", 200, 100}, {"0", 200, 1},   {"-1", 400, 0},    {"abc", 400, 0},
    };
    // Whole numbers outside the range are moved to its nearest end, 0 to 1 and 101 to 100, but a
    // negative limit or plain text is refused with status 400 and no data.
    for (const auto& c : cases) {
        Answer a = get("/morvu/ranklist", {{"limit", c.limit}});
        EXPECT_EQ(a.status, c.status) << c.limit;
        if (c.status == 200) {
            EXPECT_EQ(a.body["data"].size(), c.rows) << c.limit;
        } else {
            EXPECT_FALSE(a.body.contains("data")) << c.limit;
        }
    }
    EXPECT_EQ(get("/morvu/ranklist").body["data"].size(), 50u);  // the game's 50 by default
    // With equal scores of 0 the list follows registration, so the third row is p2.
    EXPECT_EQ(get("/morvu/ranklist", {{"limit", "3"}}).body["data"][2]["name"], "p2");
}

// The top list is cached until a change reaches its first 100 places: one that enters at the
// 100th place, or moves within the list, shows at once; one that stays below changes nothing.
TEST_P(Routes, TheListFollowsChangesAtItsHundredthPlace) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 105; ++i) tokens.push_back(registerName("p" + std::to_string(i)));
    // p0 to p98 hold 100 and p99 takes the last listed place with 50, leaving p100 to p104 outside
    // with 0.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(upload("p" + std::to_string(i), 100, tokens[i]).code(), 0);
    ASSERT_EQ(upload("p99", 50, tokens[99]).code(), 0);
    // Reading the list here also fills the cache, so the first case already runs against a cached
    // list.
    ASSERT_EQ(listNames().back(), "p99");
    struct Case {
        const char* what;
        int pilot;
        std::int64_t score;
        std::string first, last;
    } cases[] = {
        {"stays below the list", 104, 10, "p0", "p99"},
        {"ties the 100th: after it", 103, 50, "p0", "p99"},
        {"becomes the 100th", 100, 60, "p0", "p100"},
        {"moves within the list", 50, 200, "p50", "p100"},
        {"enters at the top, the 100th goes out", 101, 300, "p101", "p98"},
    };
    // The cases build on one another and must keep their order. After 60 puts p100 in the last
    // place and 200 puts p50 first, 300 puts p101 on top; above p100 there are then 100 names, so
    // it drops out and p98, the latest of those at 100, is last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(upload("p" + std::to_string(c.pilot), c.score, tokens[c.pilot]).code(), 0);
        // This read caches the list again, so the next upload has to replace it for its change to
        // show.
        std::vector<std::string> names = listNames();
        ASSERT_EQ(names.size(), 100u);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
    }
}

TEST_P(Routes, UnknownNamesAndProtocolErrorsAreRefused) {
    for (const char* route : {"/morvu/getscore", "/morvu/getRankingByName"}) {
        Answer a = get(route, {{"name", "nobody"}});
        EXPECT_EQ(a.status, 200) << route;
        EXPECT_EQ(a.code(), 1003) << route;
        EXPECT_FALSE(a.body.contains("data")) << route;  // how the client sees a refusal
        // An unknown name is an answer with status 200; leaving the name out is a malformed
        // request with 400.
        EXPECT_EQ(get(route).status, 400) << route;
    }
    // The size limit has to act before the name rules, otherwise this overlong name would come
    // back as 1002 with status 200.
    Answer big = postRaw("/morvu/setname", "name=" + std::string(2000, 'a'));
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.code(), 1008);
    EXPECT_EQ(big.body["msg"], "请求内容过长");
    {
        // The same without a length: a chunked body is cut off as well.
        auto c = board_->client();
        auto res = c->Post(
            "/morvu/setname",
            [](std::size_t offset, httplib::DataSink& sink) {
                // Pieces are 500 bytes, the first being 5 for "name=" plus 495, so the body ends
                // after six pieces and 3000 bytes unless the server cuts it off sooner.
                if (offset >= 3000) {
                    sink.done();
                    return true;
                }
                std::string piece =
                    offset == 0 ? "name=" + std::string(495, 'a') : std::string(500, 'a');
                return sink.write(piece.data(), piece.size());
            },
            "application/x-www-form-urlencoded");
        // A failed connection gives an empty result, so this must stop the test before the result
        // is dereferenced.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 413);
        EXPECT_NE(res->body.find("1008"), std::string::npos);
    }
    Answer unknown = get("/morvu/nothing");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.code(), 1010);
    // A known path with the wrong method gives 405, distinct from the 404 of an unknown path.
    EXPECT_EQ(get("/morvu/setname").status, 405);
    EXPECT_EQ(postRaw("/morvu/ranklist", "").status, 405);
    EXPECT_EQ(get("/morvu/ranklist").body["data"].size(), 0u);  // nothing registered by the above
}

// Uploads sent at the same moment on many connections (the server may take them to the store
// together): each name keeps its best, refused ones change nothing, and the three reads agree
// on one order with every name once.
TEST_P(Routes, UploadsArrivingTogetherKeepEachBestAndOneOrder) {
    constexpr int kNames = 8;
    std::vector<std::string> tokens;
    for (int i = 0; i < kNames; ++i) tokens.push_back(registerName("n" + std::to_string(i)));
    struct Sent {
        std::string name, token;
        std::int64_t score;
        const char* expect;  // the answer's code
    };
    std::vector<Sent> sent;
    std::map<std::string, std::int64_t> best;
    for (int k = 0; k < 48; ++k) {
        // 5 and 8 share no factor, so the 48 uploads spread evenly, six to a name. Scores stay
        // within 1 to 23 and begin 1, 15, 6, 20.
        const int i = (k * 5) % kNames;
        const std::int64_t score = 1 + (k * 37) % 23;  // rising and falling, some equal
        const std::string name = "n" + std::to_string(i);
        sent.push_back({name, tokens[i], score, "\"code\":0"});
        // A new map entry starts at 0, below the lowest score sent, so the first upload of a name
        // sets its best.
        best[name] = std::max(best[name], score);
    }
    // The refused uploads carry 999, far above the valid scores, so one that slipped through would
    // show in the comparison with best.
    sent.push_back({"n1", std::string(32, 'a'), 999, "\"code\":1005"});  // a wrong token
    sent.push_back({"nobody", tokens[2], 999, "\"code\":1003"});
    // The connections are opened before anything is sent, so connecting does not space the uploads
    // out, and answers are read only after the last request has gone.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        connections.push_back(std::make_unique<RawConnection>(board_->port()));
        ASSERT_TRUE(connections.back()->ok());
    }
    for (std::size_t i = 0; i < sent.size(); ++i) {
        std::string body = formBody({{"name", sent[i].name},
                                     {"score", std::to_string(sent[i].score)},
                                     {"token", sent[i].token}});
        ASSERT_TRUE(connections[i]->send(
            "POST /morvu/updateScoreByName HTTP/1.1\r\nHost: x\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body));
    }
    for (std::size_t i = 0; i < sent.size(); ++i) {
        std::string answer;
        // The answer to an upload is one flat JSON object, so the first closing brace marks its
        // end. A silent connection is given up after 100 reads of up to 100 ms, about 10 seconds.
        for (int tries = 0; tries < 100 && answer.find('}') == std::string::npos; ++tries)
            answer += connections[i]->read(std::chrono::milliseconds(100));
        EXPECT_NE(answer.find(sent[i].expect), std::string::npos) << i << ": " << answer;
    }
    std::vector<std::string> names = listNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kNames));
    // Starting from the largest value lets the first row pass; after that a score may equal the
    // one above but not exceed it.
    std::int64_t above = std::numeric_limits<std::int64_t>::max();
    for (std::size_t place = 0; place < names.size(); ++place) {
        SCOPED_TRACE(names[place]);
        std::int64_t score = get("/morvu/getscore", {{"name", names[place]}}).body["data"]["score"];
        EXPECT_EQ(score, best[names[place]]);
        EXPECT_LE(score, above);
        above = score;
        // Which of two equal scores arrived first is unknown here, so the test does not predict
        // the order of ties, only that the reads agree on one.
        EXPECT_EQ(placeOf(names[place]), static_cast<std::int64_t>(place));
    }
}

TEST_P(Routes, ConcurrentRegistrationsOfOneNameHaveOneWinner) {
    // The vector has its full size before the threads start and each thread writes only its own
    // element, so no lock is needed; the answers are read after the joins.
    std::vector<Answer> answers(12);
    std::vector<std::thread> racers;
    for (std::size_t i = 0; i < answers.size(); ++i)
        racers.emplace_back([&, i] {
            // Each thread makes its own client, so the registrations do not share a connection.
            auto c = board_->client();
            // Odd indexes compete for one name and even ones take a name of their own, which gives
            // six racers and six solo registrations.
            std::string name = i % 2 ? "同名" : "solo" + std::to_string(i);
            answers[i] = request(*c, "POST", "/morvu/setname", formBody({{"name", name}}));
        });
    for (auto& r : racers) r.join();
    int winners = 0;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].code() == 0) {
            // Adds 1 only for an odd index, so solo successes do not count as winners.
            winners += i % 2;
            ids.insert(answers[i].body["id"].get<std::string>());
        } else {
            EXPECT_EQ(answers[i].code(), 1001);
            EXPECT_EQ(i % 2, 1u);
        }
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(ids.size(), 7u);  // six solo names and one winner, each its own number
    EXPECT_EQ(listNames().size(), 7u);
}

// Runs each test above once per backend; a value-parameterized test does not run without an
// instantiation.
INSTANTIATE_TEST_SUITE_P(Stores, Routes, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         backendName);

}  // namespace
