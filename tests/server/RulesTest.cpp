// What the server accepts: names, scores, form fields, tokens, and the JSON it writes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/AnswerJson.h"
#include "server/FormFields.h"
#include "server/NameRules.h"
#include "server/RateLimiter.h"
#include "server/Token.h"

using namespace sd::board;

// Checks the rules the server applies to input and the JSON it writes, calling them directly
// without a network or a store. Most tests walk a table of inputs and expected results; names go
// through checking, normalizing and folding, while form fields and tokens are also taken there and
// back. The rate limiter is handed the time as an argument, so its tests need no waiting and give
// the same result on each run.
TEST(NameRules, AcceptsAndRefusesNames) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a NUL in the middle and
        // would be cut to "a" otherwise.
        std::string name;
        NameProblem want;
    } cases[] = {
        {"测试 a&b", NameProblem::None},
        {"abc", NameProblem::None},
        {"一二三四五六七八九十一二三四五六", NameProblem::None},      // 16 characters
        {"一二三四五六七八九十一二三四五六七", NameProblem::Length},  // 17
        {"abcdefghijklmnopq", NameProblem::Length},
        {"😀😀", NameProblem::None},  // 4-byte characters count once
        {"", NameProblem::Length},
        {"  x", NameProblem::Spaces},
        {"x ", NameProblem::Spaces},
        {"   ", NameProblem::Spaces},
        {"\xe3\x80\x80x", NameProblem::Spaces},  // ideographic space in front
        {"a b", NameProblem::None},
        {"a\tb", NameProblem::BadCharacter},
        {"a\nb", NameProblem::BadCharacter},
        {"a\x7f", NameProblem::BadCharacter},
        {"a\xc2\x85", NameProblem::BadCharacter},     // U+0085, a C1 control
        {"\xff", NameProblem::BadCharacter},          // not UTF-8
        {"\xc0\xaf", NameProblem::BadCharacter},      // overlong "/"
        {"\xed\xa0\x80", NameProblem::BadCharacter},  // a surrogate
        {"\xe6\xb5", NameProblem::BadCharacter},      // cut short
        {std::string("a\0b", 3), NameProblem::BadCharacter},
    };
    for (const auto& c : cases) EXPECT_EQ(NameRules::check(c.name), c.want) << c.name;
}

// A new name goes through check, a name already stored through the milder checkStored. Different
// problems have different answers: a hidden character is BadCharacter even at the end, a wide
// space at the edge is Spaces, and a name of combining marks alone is Invisible.
TEST(NameRules, HiddenCharactersAreRefusedAnywhereAndANameMustShowSomething) {
    struct Case {
        const char* name;
        NameProblem want;
    } cases[] = {
        {"Ali\u200Bce", NameProblem::BadCharacter},  // zero-width space
        {"\uFEFFAlice", NameProblem::BadCharacter},  // byte-order mark
        {"Alice\u200D", NameProblem::BadCharacter},  // zero-width joiner
        {"ab\u202Ecd", NameProblem::BadCharacter},   // right-to-left override
        {"ab\u2066cd", NameProblem::BadCharacter},   // bidi isolate
        {"ab\u2028cd", NameProblem::BadCharacter},   // line separator
        {"ab\u2029cd", NameProblem::BadCharacter},   // paragraph separator
        {"\u3164\u3164", NameProblem::BadCharacter},  // Hangul filler
        {"a\uFFA0", NameProblem::BadCharacter},      // half-width Hangul filler
        {"\u2800\u2800", NameProblem::BadCharacter},  // braille blank
        {"a\u00ADb", NameProblem::BadCharacter},     // soft hyphen
        {"Alice\u2002", NameProblem::Spaces},        // en space at the end
        {"\u2003x", NameProblem::Spaces},
        {"\u0301\u0301", NameProblem::Invisible},     // combining marks alone
        {"Zo\u00EB", NameProblem::None},
        {"\u2764\uFE0F", NameProblem::None},         // an emoji in its colour form
        {"a\u2002b", NameProblem::None},             // an inner space of another width
        {"Ａｌｉｃｅ", NameProblem::None},            // full-width letters are letters
    };
    for (const auto& c : cases) EXPECT_EQ(NameRules::check(c.name), c.want) << c.name;
    // Names stored under the older rules stay valid for look-ups.
    EXPECT_EQ(NameRules::checkStored("Ali\u200Bce"), NameProblem::None);
    EXPECT_EQ(NameRules::checkStored("\u3164\u3164"), NameProblem::None);
    // The milder check still refuses control characters, so it is not a free pass for stored
    // names.
    EXPECT_EQ(NameRules::checkStored("a\tb"), NameProblem::BadCharacter);
}

TEST(NameRules, NamesAreStoredInNfcAndComparedFolded) {
    // The letter e followed by a combining diaeresis becomes the single character U+00EB, so both
    // spellings are stored as the same bytes.
    EXPECT_EQ(NameRules::normalize("Zoe\u0308"), "Zo\u00EB");
    EXPECT_EQ(NameRules::normalize("测试 a&b"), "测试 a&b");
    // Input that is not UTF-8 has no normal form and gives an empty optional instead of a repaired
    // string.
    EXPECT_EQ(NameRules::normalize("\xff"), std::nullopt);
    // One pilot, whichever way it is written.
    const std::string alice = NameRules::foldKey("Alice");
    for (const char* same : {"alice", "ALICE", "Ａｌｉｃｅ", "ａｌｉｃｅ"})
        EXPECT_EQ(NameRules::foldKey(same), alice) << same;
    EXPECT_EQ(NameRules::foldKey("Zo\u00EB"), NameRules::foldKey("ZOË"));
    EXPECT_EQ(NameRules::foldKey("ﬁre"), NameRules::foldKey("fire"));  // a ligature
    EXPECT_EQ(NameRules::foldKey("①"), NameRules::foldKey("1"));
    EXPECT_NE(NameRules::foldKey("Alice"), NameRules::foldKey("Alicia"));
    EXPECT_NE(NameRules::foldKey("测试"), NameRules::foldKey("测验"));
    // Compatibility forms that grow past the key's limit get a digest, still one per name.
    std::string wide;
    // Sixteen of these fit the length rule for a name, yet each expands to 18 characters in
    // compatibility form, 288 together, which is past the 255 bytes allowed.
    for (int i = 0; i < 16; ++i) wide += "\uFDFA";
    EXPECT_LE(NameRules::foldKey(wide).size(), 255u);
    EXPECT_EQ(NameRules::foldKey(wide), NameRules::foldKey(wide));
}

TEST(NameRules, ScoresAreDecimalIntegersUpToTwoToThe31Minus1) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> want;
    } cases[] = {
        {"0", 0},
        {"120", 120},
        {"2147483647", 2147483647},
        {"007", 7},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    // Leading zeros are fine, signs and spaces are not. The twenty-digit case does not fit in 64
    // bits either, so a parser that compares with the maximum only after reading the digits could
    // wrap and accept it.
    for (const auto& c : cases) EXPECT_EQ(NameRules::parseScore(c.text), c.want) << c.text;
}

TEST(FormFields, DecodesLikeAFormAndRefusesAmbiguity) {
    auto f = FormFields::parse("name=abc&score=120");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->get("name"), "abc");
    EXPECT_EQ(f->get("score"), "120");
    // An absent field gives an empty optional, whereas "x=" and "y" below are present with an
    // empty value; callers can tell the two apart.
    EXPECT_FALSE(f->get("token"));

    // The empty piece between the two ampersands is skipped rather than refused, and "+" decodes
    // to a space.
    auto g = FormFields::parse("name=%E6%B5%8B%E8%AF%95+a%26b&&x=&y");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->get("name"), "测试 a&b");
    EXPECT_EQ(g->get("x"), "");
    EXPECT_EQ(g->get("y"), "");

    EXPECT_FALSE(FormFields::parse("name=a&name=b"));  // which one was meant?
    // A percent sign needs two hex digits after it; wrong digits or a cut-off escape fail the
    // whole parse instead of passing through as text.
    EXPECT_FALSE(FormFields::parse("name=%zz"));
    EXPECT_FALSE(FormFields::parse("name=%4"));
    EXPECT_TRUE(FormFields::parse("") && FormFields::parse("")->size() == 0);

    // Encoding writes a space as %20 and a real plus as %2B, so the plus does not turn into a
    // space when decode reads it back.
    std::string encoded = FormFields::encode("测试 a&b+=%");
    EXPECT_EQ(encoded, "%E6%B5%8B%E8%AF%95%20a%26b%2B%3D%25");
    EXPECT_EQ(FormFields::decode(encoded), "测试 a&b+=%");
}

TEST(Token, HexRoundTripAndHashCompare) {
    Token a = Token::generate(), b = Token::generate();
    EXPECT_EQ(a.hex().size(), 32u);
    EXPECT_NE(a.hex(), b.hex());
    // The hash has to survive the trip through hex, since a token reaches the server as text and
    // is compared by its hash.
    auto parsed = Token::fromHex(a.hex());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(Token::sameHash(parsed->hash(), a.hash()));
    EXPECT_FALSE(Token::sameHash(a.hash(), b.hash()));
    std::string upper = a.hex();
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Token::fromHex(upper));
    // Length and alphabet are both strict: 31 digits fail, and so do 32 characters when one is not
    // a hex digit.
    EXPECT_FALSE(Token::fromHex(a.hex().substr(1)));
    EXPECT_FALSE(Token::fromHex(std::string(31, '0') + "g"));
}

TEST(AnswerJson, RecordsHaveTheClientsKeysAndEscapeNames) {
    // The comparison is with the exact text, so key order counts too: code comes first here, msg
    // first in the ranking answers. Without an id or token, the id stays as an empty string and
    // the token key is left out.
    EXPECT_EQ(AnswerJson::ajax(Outcome::Ok, "成功", "7", "ab"),
              R"({"code":0,"msg":"成功","id":"7","token":"ab"})");
    EXPECT_EQ(AnswerJson::ajax(Outcome::NameTaken, "m"), R"({"code":1001,"msg":"m","id":""})");
    EXPECT_EQ(AnswerJson::myRanking(4), R"({"msg":"成功","code":0,"data":4})");
    // The inner values are id 3, name and score 9, and the 2 after them is the place, written out
    // as ranking.
    Standing s{{3, "x", 9}, 2};
    EXPECT_EQ(AnswerJson::myRank(s),
              R"({"msg":"成功","code":0,"data":{"id":"3","name":"x","score":9,"ranking":2}})");
    std::string tricky = "a\"b\\c\x01</script>";
    // Parsed back rather than compared as text, so any valid escaping of the quote, backslash and
    // control character passes as long as the name returns unchanged.
    auto parsed = nlohmann::json::parse(AnswerJson::rankList({{1, tricky, 5}, {2, "测试 a&b", 4}}));
    EXPECT_EQ(parsed["data"][0]["name"], tricky);
    EXPECT_EQ(parsed["data"][1]["name"], "测试 a&b");
    EXPECT_EQ(parsed["data"][1]["id"], "2");
    EXPECT_EQ(parsed["data"][1]["score"], 4);
}

TEST(RateLimiter, BurstThenRefillPerAddress) {
    // Two tokens a second with a burst of three. At 100.6 the empty bucket has gained 0.6 x 2 =
    // 1.2 tokens: one take succeeds, 0.2 remains, and the missing 0.8 needs 0.4 s, reported as 1.
    RateLimiter limiter({2.0, 3.0, 1000});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.take("1.1.1.1", 100.0), 0);
    EXPECT_EQ(limiter.take("1.1.1.1", 100.0), 1);  // 0.5 s to the next token: Retry-After 1
    EXPECT_EQ(limiter.take("2.2.2.2", 100.0), 0);  // another address has its own bucket
    EXPECT_EQ(limiter.take("1.1.1.1", 100.6), 0);
    EXPECT_EQ(limiter.take("1.1.1.1", 100.6), 1);

    RateLimiter slow({0.1, 1.0, 1000});
    EXPECT_EQ(slow.take("a", 0.0), 0);
    // At 0.1 tokens a second a whole token takes 10 seconds, and take returns that wait.
    EXPECT_EQ(slow.take("a", 0.0), 10);

    // A rate of 0 turns limiting off; otherwise the burst of 1 would refuse the second call.
    RateLimiter off({0.0, 1.0, 1000});
    for (int i = 0; i < 100; ++i) EXPECT_EQ(off.take("a", 0.0), 0);
}

TEST(RateLimiter, ForgetsRefilledAddressesWhenFull) {
    RateLimiter limiter({1.0, 2.0, 320});
    // Addresses come 0.01 s apart and use one token each, refilled after 1 s, so only about 100
    // are still short at a time. Forgetting a refilled one loses nothing, as a new bucket starts
    // full too.
    for (int i = 0; i < 5000; ++i) limiter.take("10.0." + std::to_string(i), i * 0.01);
    EXPECT_LE(limiter.trackedAddresses(), 400u);
}
